#include "engines/WhisperModelCheck.h"

#include <QFile>
#include <optional>
#include <ggml.h>
#include <QCoreApplication>

namespace WhisperModelCheck {

namespace {

constexpr std::uint32_t fileMagic = 0x67676d6c;  // "ggml"
constexpr std::int32_t minimumVocabulary = 51864;
constexpr std::int32_t audioFrames = 1500;       // 30 s of audio after the two convolutions
constexpr std::int32_t fftBins = 201;

Error damaged(const QString& path, const QString& why) {
    return Error{QStringLiteral("Susso.WhisperBridge"), -2,
                 QCoreApplication::translate("WhisperModelCheck", "The Whisper model at %1 is damaged or not a Whisper model (%2). Delete it and "
                                "download it again.")
                     .arg(path, why)};
}

// Reads the file through one buffered device, never past its end.
class Reader {
public:
    explicit Reader(QFile& file) : file_(file), size_(file.size()) {}
    qint64 remaining() const { return size_ - file_.pos(); }
    bool readInt(std::int32_t& value) { return readRaw(&value, sizeof value); }
    bool readRaw(void* into, qint64 bytes) {
        if (bytes < 0 || bytes > remaining()) return false;
        return file_.read(static_cast<char*>(into), bytes) == bytes;
    }
    bool skip(qint64 bytes) {
        if (bytes < 0 || bytes > remaining()) return false;
        return file_.seek(file_.pos() + bytes);
    }

private:
    QFile& file_;
    qint64 size_;
};

// Why a file is refused, in the words that close "damaged or not a Whisper model (…)"; none
// when the part read is sound.
using Refusal = std::optional<QString>;

Refusal endsInside(const char* where) { return QStringLiteral("it ends inside %1").arg(QString::fromLatin1(where)); }

// The magic and the 11 hyper-parameters.
Refusal readHeader(Reader& in, Shape& s) {
    std::uint32_t magic = 0;
    if (!in.readRaw(&magic, sizeof magic)) return endsInside("its header");
    if (magic != fileMagic) return QStringLiteral("its first bytes are wrong");
    for (std::int32_t* field : {&s.nVocab, &s.nAudioCtx, &s.nAudioState, &s.nAudioHead, &s.nAudioLayer, &s.nTextCtx,
                                &s.nTextState, &s.nTextHead, &s.nTextLayer, &s.nMels, &s.ftype})
        if (!in.readInt(*field)) return endsInside("its header");
    return {};
}

// Dimensions a Whisper model can have: a 30 s audio window, heads that divide the states, the
// same state in the encoder and the decoder, and bounds that keep sizes in range.
bool possibleDimensions(const Shape& s) {
    return s.nVocab >= minimumVocabulary && s.nVocab <= 1'000'000 && s.nAudioCtx == audioFrames && s.nAudioState > 0 &&
           s.nAudioState <= 16384 && s.nAudioHead > 0 && s.nAudioState % s.nAudioHead == 0 && s.nAudioLayer > 0 &&
           s.nAudioLayer <= 256 && s.nTextCtx > 0 && s.nTextCtx <= 65536 && s.nTextState == s.nAudioState &&
           s.nTextHead > 0 && s.nTextState % s.nTextHead == 0 && s.nTextLayer > 0 && s.nTextLayer <= 256 &&
           s.nMels > 0 && s.nMels <= 1024 && s.ftype >= 0;
}

// A file type ggml maps to a weight type. ggml_ftype_to_ggml_type() aborts the program on any
// other (whisper.cpp calls it on every load), so it is never asked about one.
bool knownWeightType(std::int32_t fileType) {
    switch (ggml_ftype(fileType)) {
    case GGML_FTYPE_ALL_F32: case GGML_FTYPE_MOSTLY_F16: case GGML_FTYPE_MOSTLY_BF16: case GGML_FTYPE_MOSTLY_Q4_0:
    case GGML_FTYPE_MOSTLY_Q4_1: case GGML_FTYPE_MOSTLY_Q1_0: case GGML_FTYPE_MOSTLY_Q5_0: case GGML_FTYPE_MOSTLY_Q5_1:
    case GGML_FTYPE_MOSTLY_Q8_0: case GGML_FTYPE_MOSTLY_MXFP4: case GGML_FTYPE_MOSTLY_NVFP4: case GGML_FTYPE_MOSTLY_Q2_K:
    case GGML_FTYPE_MOSTLY_Q3_K: case GGML_FTYPE_MOSTLY_Q4_K: case GGML_FTYPE_MOSTLY_Q5_K: case GGML_FTYPE_MOSTLY_Q6_K:
    case GGML_FTYPE_MOSTLY_IQ2_XXS: case GGML_FTYPE_MOSTLY_IQ2_XS: case GGML_FTYPE_MOSTLY_IQ3_XXS:
    case GGML_FTYPE_MOSTLY_IQ1_S: case GGML_FTYPE_MOSTLY_IQ1_M: case GGML_FTYPE_MOSTLY_IQ4_NL:
    case GGML_FTYPE_MOSTLY_IQ4_XS: case GGML_FTYPE_MOSTLY_IQ3_S: case GGML_FTYPE_MOSTLY_IQ2_S: return true;
    default: return false;
    }
}

// The hyper-parameters describe a model of a known family with a known weight type. The mel
// bins follow the vocabulary: whisper.cpp reads the vocabulary size to know large-v3's token
// layout, and its audio front end must match what the encoder was trained on.
Refusal checkHeader(Reader&, Shape& s) {
    if (!possibleDimensions(s)) return QStringLiteral("its dimensions are impossible");
    const bool knownFamily = s.nMels == Shape::largeV3Mels ? s.nVocab == Shape::largeV3Vocabulary
                                                           : s.nMels == 80 && s.nVocab != Shape::largeV3Vocabulary;
    if (!knownFamily) return QStringLiteral("its %1 mel bins don't belong with a vocabulary of %2").arg(s.nMels).arg(s.nVocab);
    if (!knownWeightType(s.ftype % GGML_QNT_VERSION_FACTOR)) return QStringLiteral("its weight type is unknown");
    return {};
}

// The mel filter bank: one row of FFT bins per mel bin.
Refusal skipMelFilters(Reader& in, Shape& s) {
    std::int32_t mels = 0, bins = 0;
    if (!in.readInt(mels) || !in.readInt(bins)) return endsInside("its mel filters");
    if (mels != s.nMels || bins != fftBins) return QStringLiteral("its mel filters have the wrong size");
    if (!in.skip(qint64(mels) * bins * qint64(sizeof(float)))) return endsInside("its mel filters");
    return {};
}

// The words, each a length and its bytes; whisper.cpp needs the one-space word among them.
Refusal readVocabulary(Reader& in, Shape& s) {
    std::int32_t words = 0;
    if (!in.readInt(words)) return endsInside("its vocabulary");
    if (words < 0 || words > s.nVocab) return QStringLiteral("its vocabulary has the wrong size");
    bool hasBlank = false;
    for (std::int32_t i = 0; i < words; ++i) {
        std::int32_t length = 0;
        if (!in.readInt(length)) return endsInside("its vocabulary");
        if (length < 0 || length > 4096) return QStringLiteral("a word is too long");
        if (length == 1) {
            char c = 0;
            if (!in.readRaw(&c, 1)) return endsInside("its vocabulary");
            hasBlank = hasBlank || c == ' ';
        } else if (!in.skip(length)) {
            return endsInside("its vocabulary");
        }
    }
    if (!hasBlank) return QStringLiteral("its vocabulary lacks the blank");
    return {};
}

// One tensor: its header (dimensions, name length, type, extents, name), then its data.
Refusal skipTensor(Reader& in) {
    const QString garbled = QStringLiteral("a tensor header is garbled");
    const QString impossible = QStringLiteral("a tensor has an impossible size");
    std::int32_t dims = 0, nameLength = 0, type = 0;
    if (!in.readInt(dims) || !in.readInt(nameLength) || !in.readInt(type)) return endsInside("a tensor header");
    if (dims < 1 || dims > 4 || nameLength <= 0 || nameLength > 256 || type < 0 || type >= GGML_TYPE_COUNT) return garbled;
    const ggml_type weights = ggml_type(type);
    const std::int64_t block = ggml_blck_size(weights);
    if (block <= 0 || ggml_type_size(weights) == 0) return garbled;
    std::int64_t elements = 1;
    for (std::int32_t d = 0; d < dims; ++d) {
        std::int32_t extent = 0;
        if (!in.readInt(extent)) return endsInside("a tensor header");
        if (extent <= 0 || extent > (1 << 24)) return impossible;
        elements *= extent;
        if (elements > (std::int64_t(1) << 34)) return impossible;
    }
    if (!in.skip(nameLength)) return endsInside("a tensor header");
    if (elements % block != 0) return impossible;
    if (!in.skip(elements / block * std::int64_t(ggml_type_size(weights)))) return endsInside("a tensor");
    return {};
}

// Every tensor to the end of the file, exactly as many as the layers need.
Refusal walkTensors(Reader& in, Shape& s) {
    const std::int64_t expected = 7 + 15 * std::int64_t(s.nAudioLayer) + 4 + 24 * std::int64_t(s.nTextLayer);
    while (in.remaining() > 0) {
        if (Refusal refusal = skipTensor(in)) return refusal;
        if (++s.tensorCount > expected) return QStringLiteral("it holds more tensors than its layers need");
    }
    if (s.tensorCount != expected)
        return QStringLiteral("it holds %1 of the %2 tensors its layers need").arg(s.tensorCount).arg(expected);
    return {};
}

}  // namespace

Result<Shape> inspect(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Error{QStringLiteral("Susso.WhisperBridge"), -1,
                                     QStringLiteral("Whisper model not found at ") + path});
    Reader in(file);
    Shape shape;
    // The parts in the file's order; the first unsound one refuses the file.
    for (auto part : {readHeader, checkHeader, skipMelFilters, readVocabulary, walkTensors})
        if (Refusal refusal = part(in, shape)) return std::unexpected(damaged(path, *refusal));
    return shape;
}

}  // namespace WhisperModelCheck
