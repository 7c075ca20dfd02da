#pragma once

#include "engines/TranscriptionEngineKind.h"

#include <QString>
#include <cstdint>

// The computer Susso runs on, and the engine recommended for it.
struct MachineProfile {
    QString chip;
    std::uint64_t memoryBytes = 0;
    bool hasSystemSpeech = false;

    // This computer, read once: /proc/cpuinfo's "model name" and the physical memory.
    static const MachineProfile& current();
    // The processor name from the text of /proc/cpuinfo, with the fallback when it has none.
    static QString chipFromCpuInfo(const QByteArray& cpuinfo);

    bool isHighEndChip() const;
    // Memory in GiB, rounded to the nearest whole number.
    long long roundedGigabytes() const;
    // The system recogniser is never recommended here: its accuracy is well below Whisper's.
    TranscriptionEngineKind recommendedEngine() const;
    QString summary() const;
};
