#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// A 16-bit PCM WAV file as its header states it and the samples it holds.
struct WavSamples {
    bool valid = false;  // a RIFF/WAVE file with a PCM fmt chunk and a data chunk
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint32_t riffSize = 0;
    std::uint32_t dataSize = 0;
    qint64 fileSize = 0;
    std::vector<std::int16_t> samples;

    static WavSamples read(const QString& path);
    double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};
