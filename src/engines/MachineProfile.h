#pragma once

#include "engines/TranscriptionEngineKind.h"

#include <QString>
#include <cstdint>

// The computer Susso runs on, and the engine recommended for it.
struct MachineProfile {
    QString chip;
    std::uint64_t memoryBytes = 0;
    bool hasSystemSpeech = false;
    // Logical processors: the large model's inference runs on up to four of them.
    unsigned cores = 0;

    // This computer, read once: /proc/cpuinfo's "model name" and the physical memory.
    static const MachineProfile& current();
    // The processor name from the text of /proc/cpuinfo, with the fallback when it has none.
    static QString chipFromCpuInfo(const QByteArray& cpuinfo);

    bool isHighEndChip() const;
    // Memory in GiB, rounded to the nearest whole number.
    long long roundedGigabytes() const;
    // The system recogniser is never recommended here: its accuracy is well below Whisper's.
    // The large model needs four processors to keep up with speech (on two it takes about
    // 55 s per 30 s of audio), so a machine with fewer is recommended small.en.
    TranscriptionEngineKind recommendedEngine() const;
    static constexpr unsigned largeModelCores = 4;
    QString summary() const;
};
