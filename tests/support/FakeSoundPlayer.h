#pragma once

#include "platform/SoundPlayer.h"

#include <QList>
#include <chrono>

class FakeMicrophone;

// Speakers without a sound server: what was played is kept, each sound takes `playTime` on the
// test's clock, and with `loopback` set the sound goes into that microphone as it starts to
// play, as when the microphone is the speakers' monitor or hears them in the room.
class FakeSoundPlayer : public platform::SoundPlayer {
public:
    QCoro::Task<void> play(std::vector<std::int16_t> samples, int sampleRate) override;

    // Every sound played, at the microphone's rate.
    QList<std::vector<std::int16_t>> played;
    FakeMicrophone* loopback = nullptr;
    std::chrono::milliseconds playTime{0};
};
