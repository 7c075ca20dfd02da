#pragma once

// Writes whisper.cpp model files with random weights and a valid structure, for tests and
// benchmarks. The decoder is wired so that the model always answers one chosen sentence:
// attention outputs are zeroed, and the first decoder layer's feed-forward block becomes a
// lookup from the last token to the next one. The encoder is a full, random encoder, so the
// compute is that of a real model of the same dimensions. Both vocabulary layouts: English
// only (51864) and multilingual (51865 and more, with large-v3's 51866), whose special tokens
// sit after the language tokens; a multilingual model detects English.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ggml.h>
#include <vector>

namespace WhisperModelWriter {

struct Dims {
    std::int32_t nVocab = 51864, nAudioCtx = 1500, nAudioState = 64, nAudioHead = 2, nAudioLayer = 1;
    std::int32_t nTextCtx = 448, nTextState = 64, nTextHead = 2, nTextLayer = 2, nMels = 80;
    // The weight matrices' type: GGML_TYPE_F32, GGML_TYPE_F16 or a quantised type such as
    // GGML_TYPE_Q5_0 (the convolutions then stay F16, as whisper.cpp's quantiser leaves them).
    ggml_type weights = GGML_TYPE_F16;
};

// small.en's real dimensions.
inline Dims smallEnDims() {
    Dims d;
    d.nAudioState = d.nTextState = 768;
    d.nAudioHead = d.nTextHead = 12;
    d.nAudioLayer = d.nTextLayer = 12;
    return d;
}

// The large-v3 family at a small size: 128 mel bins and the 51866-token vocabulary.
inline Dims largeFamilyDims() {
    Dims d;
    d.nVocab = 51866;
    d.nMels = 128;
    return d;
}

// large-v3-turbo's real dimensions: 32 audio layers, 4 text layers, state 1280, 20 heads.
inline Dims largeV3TurboDims(ggml_type weights = GGML_TYPE_F16) {
    Dims d = largeFamilyDims();
    d.nAudioState = d.nTextState = 1280;
    d.nAudioHead = d.nTextHead = 20;
    d.nAudioLayer = 32;
    d.nTextLayer = 4;
    d.weights = weights;
    return d;
}

namespace detail {

// whisper.cpp's special tokens for a vocabulary size.
struct Specials {
    std::int32_t eot = 50256, sot = 50257, transcribe = 50358, notimestamps = 50362, beg = 50363, english = -1;
    explicit Specials(std::int32_t nVocab) {
        if (nVocab < 51865) return;
        const std::int32_t shift = (nVocab - 51765 - 1) - 98;  // languages beyond the first 98
        ++eot;
        ++sot;
        transcribe += shift;
        notimestamps += shift;
        beg += shift;
        english = sot + 1;
    }
    bool multilingual() const { return english >= 0; }
};

class Out {
public:
    explicit Out(const QString& path) : file_(std::fopen(QFile::encodeName(path).constData(), "wb")) {
        if (file_) std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
    }
    ~Out() { close(); }
    bool ok() const { return file_ && !failed_; }
    bool close() {
        if (file_ && std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
        return !failed_;
    }
    void raw(const void* data, std::size_t size) {
        if (file_ && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    }
    void i32(std::int32_t v) { raw(&v, sizeof v); }

private:
    std::FILE* file_;
    bool failed_ = false;
};

struct Random {
    std::uint64_t state;
    float next() {  // uniform in [-1, 1)
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return float(double(state >> 11) * (2.0 / 9007199254740992.0) - 1.0);
    }
};

// The file type whisper.cpp reads from the header, with ggml's quantisation version.
inline std::int32_t fileType(ggml_type weights) {
    switch (weights) {
    case GGML_TYPE_F32: return GGML_FTYPE_ALL_F32;
    case GGML_TYPE_F16: return GGML_FTYPE_MOSTLY_F16;
    case GGML_TYPE_Q4_0: return GGML_FTYPE_MOSTLY_Q4_0 + GGML_QNT_VERSION * GGML_QNT_VERSION_FACTOR;
    case GGML_TYPE_Q5_0: return GGML_FTYPE_MOSTLY_Q5_0 + GGML_QNT_VERSION * GGML_QNT_VERSION_FACTOR;
    case GGML_TYPE_Q8_0: return GGML_FTYPE_MOSTLY_Q8_0 + GGML_QNT_VERSION * GGML_QNT_VERSION_FACTOR;
    default: return -1;
    }
}

}  // namespace detail

// Writes the model; `words` are the answer's tokens (" Hello", " world", "."), all different.
inline bool write(const QString& path, const Dims& d, const QStringList& words, std::uint64_t seed = 1) {
    using namespace detail;
    const std::int32_t n = d.nTextState;
    const Specials sp(d.nVocab);
    if (d.nVocab < 51864 || words.size() + 7 > n || sp.beg + 1500 >= d.nVocab) return false;
    const bool quantised = d.weights != GGML_TYPE_F32 && d.weights != GGML_TYPE_F16;
    if (quantised && (ggml_blck_size(d.weights) <= 1 || n % ggml_blck_size(d.weights) != 0 ||
                      d.nAudioState % ggml_blck_size(d.weights) != 0))
        return false;
    Out out(path);
    if (!out.ok()) return false;
    Random random{seed * 0x9E3779B97F4A7C15ull + 1};

    out.i32(0x67676d6c);
    for (std::int32_t v : {d.nVocab, d.nAudioCtx, d.nAudioState, d.nAudioHead, d.nAudioLayer, d.nTextCtx, d.nTextState,
                           d.nTextHead, d.nTextLayer, d.nMels, fileType(d.weights)})
        out.i32(v);

    // Mel filters: a plain triangular bank over the 201 bins.
    out.i32(d.nMels);
    out.i32(201);
    std::vector<float> filters(std::size_t(d.nMels) * 201, 0.0f);
    for (int m = 0; m < d.nMels; ++m) {
        const double centre = (m + 1) * 200.0 / (d.nMels + 1), width = 200.0 / (d.nMels + 1);
        for (int b = 0; b < 201; ++b) filters[std::size_t(m) * 201 + b] = float(std::max(0.0, 1.0 - std::abs(b - centre) / width));
    }
    out.raw(filters.data(), filters.size() * sizeof(float));

    // Vocabulary: the blank first (whisper.cpp looks it up), then the answer's words.
    QList<QByteArray> vocabulary{" "};
    for (const QString& word : words) vocabulary.append(word.toUtf8());
    out.i32(std::int32_t(vocabulary.size()));
    for (const QByteArray& word : vocabulary) {
        out.i32(std::int32_t(word.size()));
        out.raw(word.constData(), std::size_t(word.size()));
    }

    // The chain: every token that can come last gets its own dimension of the state.
    const std::int32_t tsEnd = sp.beg + 1500;
    std::vector<std::int32_t> chain{sp.sot, sp.notimestamps, sp.beg, tsEnd, sp.eot};
    if (sp.multilingual()) chain.insert(chain.end(), {sp.english, sp.transcribe});
    for (int i = 0; i < words.size(); ++i) chain.push_back(1 + i);
    auto dimOf = [&](std::int32_t token) -> int {
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (chain[i] == token) return int(i);
        return -1;
    };
    struct Step { std::int32_t from, to; float weight; };
    std::vector<Step> steps;
    const std::int32_t first = 1, last = std::int32_t(words.size());
    if (sp.multilingual()) {
        steps.push_back({sp.sot, sp.english, 1.0f});  // language detection answers English
        steps.push_back({sp.transcribe, sp.beg, 1.0f});
    } else {
        steps.push_back({sp.sot, sp.beg, 1.0f});
    }
    steps.push_back({sp.notimestamps, first, 1.0f});
    steps.push_back({sp.beg, first, 1.0f});
    for (std::int32_t t = first; t < last; ++t) steps.push_back({t, t + 1, 1.0f});
    steps.push_back({last, tsEnd, 1.0f});
    steps.push_back({last, sp.eot, 0.5f});  // the answer's end when timestamps are off
    steps.push_back({tsEnd, sp.eot, 1.0f});

    const float embedding = 4.0f, push = 40.0f, sharpness = 2.0f;
    const float active = sharpness * std::sqrt(float(n - 1)) / 2.0f;
    const float gelu = 0.5f * active * (1.0f + std::erf(active / std::sqrt(2.0f)));

    std::vector<float> values;
    std::vector<ggml_fp16_t> halves;
    std::vector<char> packed;
    // Each tensor in its kind: plain f32 (biases, norms, positions), a weight matrix in the
    // model's weight type, or a convolution (f16 unless the model is f32).
    enum Kind { plain, matrix, conv };
    auto tensor = [&](const QByteArray& key, std::vector<std::int32_t> shape, Kind kind,
                      const std::function<void(std::vector<float>&)>& fill) {
        // shape is ggml's order (fastest dimension first).
        std::size_t count = 1;
        for (auto e : shape) count *= std::size_t(e);
        values.assign(count, 0.0f);
        fill(values);
        const ggml_type type = kind == plain ? GGML_TYPE_F32
                               : kind == conv ? (d.weights == GGML_TYPE_F32 ? GGML_TYPE_F32 : GGML_TYPE_F16)
                                              : d.weights;
        out.i32(std::int32_t(shape.size()));
        out.i32(std::int32_t(key.size()));
        out.i32(std::int32_t(type));
        for (auto e : shape) out.i32(e);
        out.raw(key.constData(), std::size_t(key.size()));
        if (type == GGML_TYPE_F32) {
            out.raw(values.data(), count * sizeof(float));
        } else if (type == GGML_TYPE_F16) {
            halves.resize(count);
            ggml_fp32_to_fp16_row(values.data(), halves.data(), std::int64_t(count));
            out.raw(halves.data(), count * sizeof(ggml_fp16_t));
        } else {
            const std::int64_t perRow = shape[0], rows = std::int64_t(count) / perRow;
            packed.resize(std::size_t(rows) * ggml_row_size(type, perRow));
            const std::size_t written = ggml_quantize_chunk(type, values.data(), packed.data(), 0, rows, perRow, nullptr);
            out.raw(packed.data(), written);
        }
    };
    auto noise = [&](float scale) { return [&random, scale](std::vector<float>& v) { for (auto& x : v) x = scale * random.next(); }; };
    auto ones = [](std::vector<float>& v) { std::fill(v.begin(), v.end(), 1.0f); };
    auto zeros = [](std::vector<float>&) {};
    const Kind h = matrix;
    const std::int32_t a = d.nAudioState;
    const float w = 0.035f;

    tensor("encoder.positional_embedding", {a, d.nAudioCtx}, plain, noise(0.02f));
    tensor("encoder.conv1.weight", {3, d.nMels, a}, conv, noise(w));
    tensor("encoder.conv1.bias", {1, a}, plain, zeros);
    tensor("encoder.conv2.weight", {3, a, a}, conv, noise(w));
    tensor("encoder.conv2.bias", {1, a}, plain, zeros);
    tensor("encoder.ln_post.weight", {a}, plain, ones);
    tensor("encoder.ln_post.bias", {a}, plain, zeros);
    for (int l = 0; l < d.nAudioLayer; ++l) {
        auto name = [l](const QByteArray& part) { return QByteArray("encoder.blocks.") + QByteArray::number(l) + "." + part; };
        tensor(name("mlp_ln.weight"), {a}, plain, ones);
        tensor(name("mlp_ln.bias"), {a}, plain, zeros);
        tensor(name("mlp.0.weight"), {a, 4 * a}, h, noise(w));
        tensor(name("mlp.0.bias"), {4 * a}, plain, zeros);
        tensor(name("mlp.2.weight"), {4 * a, a}, h, noise(w / 2));
        tensor(name("mlp.2.bias"), {a}, plain, zeros);
        tensor(name("attn_ln.weight"), {a}, plain, ones);
        tensor(name("attn_ln.bias"), {a}, plain, zeros);
        tensor(name("attn.query.weight"), {a, a}, h, noise(w));
        tensor(name("attn.query.bias"), {a}, plain, zeros);
        tensor(name("attn.key.weight"), {a, a}, h, noise(w));
        tensor(name("attn.value.weight"), {a, a}, h, noise(w));
        tensor(name("attn.value.bias"), {a}, plain, zeros);
        tensor(name("attn.out.weight"), {a, a}, h, noise(w));
        tensor(name("attn.out.bias"), {a}, plain, zeros);
    }

    tensor("decoder.positional_embedding", {n, d.nTextCtx}, plain, zeros);
    tensor("decoder.token_embedding.weight", {n, d.nVocab}, h, [&](std::vector<float>& v) {
        for (std::int32_t token : chain) v[std::size_t(token) * n + dimOf(token)] = embedding;
    });
    tensor("decoder.ln.weight", {n}, plain, ones);
    tensor("decoder.ln.bias", {n}, plain, zeros);
    for (int l = 0; l < d.nTextLayer; ++l) {
        auto name = [l](const QByteArray& part) { return QByteArray("decoder.blocks.") + QByteArray::number(l) + "." + part; };
        const bool lookup = l == 0;
        tensor(name("mlp_ln.weight"), {n}, plain, ones);
        tensor(name("mlp_ln.bias"), {n}, plain, zeros);
        tensor(name("mlp.0.weight"), {n, 4 * n}, h, [&](std::vector<float>& v) {
            if (lookup) for (std::int32_t token : chain) v[std::size_t(dimOf(token)) * n + dimOf(token)] = sharpness;
        });
        tensor(name("mlp.0.bias"), {4 * n}, plain, [&](std::vector<float>& v) {
            if (lookup) for (std::int32_t token : chain) v[std::size_t(dimOf(token))] = -active;
        });
        tensor(name("mlp.2.weight"), {4 * n, n}, h, [&](std::vector<float>& v) {
            if (lookup) for (const Step& s : steps) v[std::size_t(dimOf(s.to)) * 4 * n + dimOf(s.from)] = s.weight * push / gelu;
        });
        tensor(name("mlp.2.bias"), {n}, plain, zeros);
        for (const char* prefix : {"attn", "cross_attn"}) {
            const QByteArray p(prefix);
            tensor(name(p + "_ln.weight"), {n}, plain, ones);
            tensor(name(p + "_ln.bias"), {n}, plain, zeros);
            tensor(name(p + ".query.weight"), {n, n}, h, noise(w));
            tensor(name(p + ".query.bias"), {n}, plain, zeros);
            tensor(name(p + ".key.weight"), {n, n}, h, noise(w));
            tensor(name(p + ".value.weight"), {n, n}, h, noise(w));
            tensor(name(p + ".value.bias"), {n}, plain, zeros);
            tensor(name(p + ".out.weight"), {n, n}, h, zeros);
            tensor(name(p + ".out.bias"), {n}, plain, zeros);
        }
    }
    return out.close();
}

}  // namespace WhisperModelWriter
