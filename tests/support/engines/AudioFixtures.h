#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <vector>

// Audio files for tests: plain 16-bit WAV written by hand, and speech spoken by flite.
namespace AudioFixtures {

// Interleaved 16-bit samples as a WAV file.
inline bool writeWav(const QString& path, int rate, int channels, const std::vector<std::int16_t>& samples) {
    QByteArray data(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2));
    QByteArray head;
    auto u32 = [&](std::uint32_t v) { v = qToLittleEndian(v); head.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { v = qToLittleEndian(v); head.append(reinterpret_cast<const char*>(&v), 2); };
    head += "RIFF";
    u32(std::uint32_t(36 + data.size()));
    head += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(std::uint16_t(channels));
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * channels * 2));
    u16(std::uint16_t(channels * 2));
    u16(16);
    head += "data";
    u32(std::uint32_t(data.size()));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head + data) == head.size() + data.size();
}

// A tone of `seconds` at `rate`, the same in every channel, at a quarter of full scale.
inline std::vector<std::int16_t> tone(double seconds, int rate, int channels, double hertz = 440.0) {
    const std::size_t frames = std::size_t(seconds * rate);
    std::vector<std::int16_t> out(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = std::int16_t(std::lrint(8192.0 * std::sin(2.0 * M_PI * hertz * double(i) / rate)));
        for (int c = 0; c < channels; ++c) out[i * std::size_t(channels) + std::size_t(c)] = v;
    }
    return out;
}

// Speech for `text` as 16 kHz mono 16-bit WAV: flite's kal16 voice, converted by sox.
inline bool speak(const QString& text, const QString& path) {
    const QString raw = path + QStringLiteral(".flite.wav");
    if (QProcess::execute(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("kal16"), QStringLiteral("-t"), text,
                                                     QStringLiteral("-o"), raw}) != 0)
        return false;
    const int sox = QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-D"), raw, QStringLiteral("-r"), QStringLiteral("16000"),
                                                             QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                                                             QStringLiteral("16"), path});
    QFile::remove(raw);
    return sox == 0;
}

}  // namespace AudioFixtures
