#pragma once

#include "platform/SoundPlayer.h"

// Plays each sound as a short playback stream of its own on the sound server's default output,
// on a thread of the blocking pool, and answers once the server has played it out.
class PulseSoundPlayer : public platform::SoundPlayer {
public:
    QCoro::Task<void> play(std::vector<std::int16_t> samples, int sampleRate) override;
};
