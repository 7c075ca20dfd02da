#pragma once

#include "platform/AudioCapture.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A microphone that a test feeds by hand. capture() puts the real shared capture stream over
// it, so recorders, hand-overs, meters and taps behave as they do on the desktop, with samples
// the test chooses.
class FakeMicrophone : public platform::SampleSource {
public:
    // The desktop's capture over a new fake microphone, which it owns; `microphone` is set to it.
    static std::shared_ptr<platform::AudioCapture> capture(FakeMicrophone*& microphone);

    Result<void> start(Sink sink) override;
    void stop() override;

    // Started and not stopped yet; a stream that was lost keeps running until it is stopped,
    // as a sound server's reading thread does.
    bool isRunning() const;
    int starts() const { return starts_; }
    // The next starts fail, as when no sound server answers.
    void setFailsToStart(bool fails) { failsToStart_ = fails; }

    // Delivers samples to whatever records or taps the stream; dropped while it is stopped.
    void feed(const std::vector<std::int16_t>& samples);
    void feedTone(double seconds, double amplitude = 0.5, double hertz = 440);
    void feedSilence(double seconds);
    // The sound server goes away: no more samples flow.
    void disconnect(const QString& reason = QStringLiteral("The sound server went away."));

private:
    mutable std::mutex lock_;
    Sink sink_;
    bool running_ = false;
    bool lost_ = false;
    int starts_ = 0;
    std::atomic<bool> failsToStart_ = false;
    double phase_ = 0;
};
