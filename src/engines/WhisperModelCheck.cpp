#include "engines/WhisperModelCheck.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <ggml.h>

namespace WhisperModelCheck {

namespace {

constexpr std::uint32_t fileMagic = 0x67676d6c;  // "ggml"
constexpr std::int32_t minimumVocabulary = 51864;
constexpr std::int32_t audioFrames = 1500;       // 30 s of audio after the two convolutions
constexpr std::int32_t fftBins = 201;

Error damaged(const QString& path, const QString& why) {
    return Error{QStringLiteral("Susso.WhisperBridge"), -2,
                 QStringLiteral("The Whisper model at %1 is damaged or not a Whisper model (%2). Delete it and "
                                "download it again.")
                     .arg(path, why)};
}

// Reads the file through one buffered device, never past its end.
class Reader {
public:
    explicit Reader(QFile& file) : file_(file), size_(file.size()) {}
    qint64 position() const { return file_.pos(); }
    qint64 remaining() const { return size_ - file_.pos(); }
    bool readInt(std::int32_t& value) { return readRaw(&value, sizeof value); }
    bool readRaw(void* into, qint64 bytes) {
        if (bytes < 0 || bytes > remaining()) return false;
        return file_.read(static_cast<char*>(into), bytes) == bytes;
    }
    bool readBytes(QByteArray& into, qint64 bytes) {
        if (bytes < 0 || bytes > remaining()) return false;
        into = file_.read(bytes);
        return into.size() == bytes;
    }
    bool skip(qint64 bytes) {
        if (bytes < 0 || bytes > remaining()) return false;
        return file_.seek(file_.pos() + bytes);
    }

private:
    QFile& file_;
    qint64 size_;
};

}  // namespace

Result<Shape> inspect(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Error{QStringLiteral("Susso.WhisperBridge"), -1,
                                     QStringLiteral("Whisper model not found at ") + path});
    Reader in(file);
    auto cut = [&](const char* where) { return std::unexpected(damaged(path, QStringLiteral("it ends inside %1").arg(QString::fromLatin1(where)))); };

    std::uint32_t magic = 0;
    if (!in.readRaw(&magic, sizeof magic)) return cut("its header");
    if (magic != fileMagic) return std::unexpected(damaged(path, QStringLiteral("its first bytes are wrong")));

    Shape s;
    std::int32_t* fields[] = {&s.nVocab, &s.nAudioCtx, &s.nAudioState, &s.nAudioHead, &s.nAudioLayer, &s.nTextCtx,
                              &s.nTextState, &s.nTextHead, &s.nTextLayer, &s.nMels, &s.ftype};
    for (std::int32_t* field : fields)
        if (!in.readInt(*field)) return cut("its header");
    const bool sane = s.nVocab >= minimumVocabulary && s.nVocab <= 1'000'000 && s.nAudioCtx == audioFrames &&
                      s.nAudioState > 0 && s.nAudioState <= 16384 && s.nAudioHead > 0 &&
                      s.nAudioState % s.nAudioHead == 0 && s.nAudioLayer > 0 && s.nAudioLayer <= 256 &&
                      s.nTextCtx > 0 && s.nTextCtx <= 65536 && s.nTextState == s.nAudioState && s.nTextHead > 0 &&
                      s.nTextState % s.nTextHead == 0 && s.nTextLayer > 0 && s.nTextLayer <= 256 &&
                      s.nMels > 0 && s.nMels <= 1024 && s.ftype >= 0;
    if (!sane) return std::unexpected(damaged(path, QStringLiteral("its dimensions are impossible")));
    // The mel bins follow the vocabulary: whisper.cpp reads the vocabulary size to know
    // large-v3's token layout, and its audio front end must match what the encoder was trained on.
    const bool knownFamily = s.nMels == Shape::largeV3Mels ? s.nVocab == Shape::largeV3Vocabulary
                                                           : s.nMels == 80 && s.nVocab != Shape::largeV3Vocabulary;
    if (!knownFamily)
        return std::unexpected(damaged(path, QStringLiteral("its %1 mel bins don't belong with a vocabulary of %2")
                                                 .arg(s.nMels)
                                                 .arg(s.nVocab)));
    const ggml_type weightType = ggml_ftype_to_ggml_type(ggml_ftype(s.ftype % GGML_QNT_VERSION_FACTOR));
    if (weightType == GGML_TYPE_COUNT) return std::unexpected(damaged(path, QStringLiteral("its weight type is unknown")));

    std::int32_t filterMels = 0, filterBins = 0;
    if (!in.readInt(filterMels) || !in.readInt(filterBins)) return cut("its mel filters");
    if (filterMels != s.nMels || filterBins != fftBins)
        return std::unexpected(damaged(path, QStringLiteral("its mel filters have the wrong size")));
    if (!in.skip(qint64(filterMels) * filterBins * qint64(sizeof(float)))) return cut("its mel filters");

    std::int32_t vocabulary = 0;
    if (!in.readInt(vocabulary)) return cut("its vocabulary");
    if (vocabulary < 0 || vocabulary > s.nVocab)
        return std::unexpected(damaged(path, QStringLiteral("its vocabulary has the wrong size")));
    bool hasBlank = false;
    for (std::int32_t i = 0; i < vocabulary; ++i) {
        std::int32_t length = 0;
        if (!in.readInt(length)) return cut("its vocabulary");
        if (length < 0 || length > 4096) return std::unexpected(damaged(path, QStringLiteral("a word is too long")));
        if (length == 1) {
            char c = 0;
            if (!in.readRaw(&c, 1)) return cut("its vocabulary");
            hasBlank = hasBlank || c == ' ';
        } else if (!in.skip(length)) {
            return cut("its vocabulary");
        }
    }
    if (!hasBlank) return std::unexpected(damaged(path, QStringLiteral("its vocabulary lacks the blank")));

    const std::int64_t expected = 7 + 15 * std::int64_t(s.nAudioLayer) + 4 + 24 * std::int64_t(s.nTextLayer);
    while (in.remaining() > 0) {
        std::int32_t dims = 0, nameLength = 0, type = 0;
        if (!in.readInt(dims) || !in.readInt(nameLength) || !in.readInt(type)) return cut("a tensor header");
        if (dims < 1 || dims > 4 || nameLength <= 0 || nameLength > 256 || type < 0 || type >= GGML_TYPE_COUNT ||
            ggml_blck_size(ggml_type(type)) <= 0 || ggml_type_size(ggml_type(type)) == 0)
            return std::unexpected(damaged(path, QStringLiteral("a tensor header is garbled")));
        std::int64_t elements = 1;
        for (std::int32_t d = 0; d < dims; ++d) {
            std::int32_t extent = 0;
            if (!in.readInt(extent)) return cut("a tensor header");
            if (extent <= 0 || extent > (1 << 24))
                return std::unexpected(damaged(path, QStringLiteral("a tensor has an impossible size")));
            elements *= extent;
            if (elements > (std::int64_t(1) << 34))
                return std::unexpected(damaged(path, QStringLiteral("a tensor has an impossible size")));
        }
        QByteArray name;
        if (!in.readBytes(name, nameLength)) return cut("a tensor header");
        const std::int64_t block = ggml_blck_size(ggml_type(type));
        if (elements % block != 0) return std::unexpected(damaged(path, QStringLiteral("a tensor has an impossible size")));
        const std::int64_t bytes = elements / block * std::int64_t(ggml_type_size(ggml_type(type)));
        if (!in.skip(bytes)) return cut("a tensor");
        if (++s.tensorCount > expected)
            return std::unexpected(damaged(path, QStringLiteral("it holds more tensors than its layers need")));
    }
    if (s.tensorCount != expected)
        return std::unexpected(damaged(path, QStringLiteral("it holds %1 of the %2 tensors its layers need")
                                                 .arg(s.tensorCount)
                                                 .arg(expected)));
    return s;
}

}  // namespace WhisperModelCheck
