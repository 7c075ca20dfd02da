#pragma once

#include <QCoro/QCoroTask>
#include <cstdint>
#include <vector>

namespace platform {

// Short sounds through the desktop's sound server, to its default output. The playing happens
// off the main thread; the task ends once the sound has left the speakers, or failed to.
// Main thread only.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Mono 16-bit samples at `sampleRate`.
    virtual QCoro::Task<void> play(std::vector<std::int16_t> samples, int sampleRate) = 0;
};

}  // namespace platform
