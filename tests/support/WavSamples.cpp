/*
 * Walks the chunks of a WAV file by hand, filling in fields as it goes, so a file that breaks off
 * early still returns what was read with valid left false.
 */
#include "support/WavSamples.h"

#include <QFile>
#include <cstring>

namespace {
std::uint32_t le32(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}
std::uint16_t le16(const char* p) { return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8); }
}  // namespace

WavSamples WavSamples::read(const QString& path) {
    WavSamples wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return wav;
    const QByteArray bytes = file.readAll();
    wav.fileSize = bytes.size();
    const char* p = bytes.constData();
    if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return wav;
    wav.riffSize = le32(p + 4);
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(p + at + 4);
        const char* body = p + at + 8;
        // The first 16 bytes of the body must lie inside the file, as the fields read below reach
        // up to byte 15.
        if (std::memcmp(p + at, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= bytes.size()) {
            haveFormat = le16(body) == 1;
            wav.channels = le16(body + 2);
            wav.sampleRate = int(le32(body + 4));
            wav.bitsPerSample = le16(body + 14);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            wav.dataSize = size;
            // The header may claim more than the file holds: size 100 with 41 bytes left gives 20
            // samples, while dataSize still says 100.
            const qsizetype available = std::min<qsizetype>(size, bytes.size() - at - 8);
            wav.samples.resize(std::size_t(available / 2));
            std::memcpy(wav.samples.data(), body, wav.samples.size() * 2);
            wav.valid = haveFormat;
            break;
        }
        // Chunk bodies are padded to an even length, so one of 5 bytes moves at by 8 + 5 + 1 = 14.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return wav;
}
