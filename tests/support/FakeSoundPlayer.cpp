#include "support/FakeSoundPlayer.h"

#include "core/Clock.h"
#include "platform/AudioCapture.h"
#include "support/FakeMicrophone.h"

QCoro::Task<void> FakeSoundPlayer::play(std::vector<std::int16_t> samples, int sampleRate) {
    // Down to the microphone's rate by picking samples: the sound only has to be recognisable.
    std::vector<std::int16_t> heard;
    const double step = double(sampleRate) / platform::AudioCapture::sampleRate;
    for (double at = 0; std::size_t(at) < samples.size(); at += step) heard.push_back(samples[std::size_t(at)]);
    played << heard;
    if (loopback) loopback->feed(heard);
    auto playing = Clock::shared().sleep(playTime);
    co_await std::move(playing);
}
