/*
 * Hands samples from a test to the sink given to start(), under a lock that also guards the
 * running and lost flags.
 */
#include "support/FakeMicrophone.h"

#include "platform/SharedCaptureStream.h"

#include <cmath>
#include <numbers>

std::shared_ptr<platform::AudioCapture> FakeMicrophone::capture(FakeMicrophone*& microphone) {
    auto made = std::make_unique<FakeMicrophone>();
    // The pointer does not own the microphone, so it is valid only while the capture made below
    // keeps it alive.
    microphone = made.get();
    return std::make_shared<platform::SharedCaptureStream>(std::move(made));
}

Result<void> FakeMicrophone::start(Sink sink) {
    std::lock_guard guard(lock_);
    // Counted before the failure check, so failed attempts show in starts() as well.
    ++starts_;
    if (failsToStart_) return failure(QStringLiteral("Susso"), -1, QStringLiteral("The microphone could not start: no sound server answers."));
    sink_ = std::move(sink);
    running_ = true;
    lost_ = false;
    return {};
}

void FakeMicrophone::stop() {
    std::lock_guard guard(lock_);
    running_ = false;
    sink_ = {};
}

bool FakeMicrophone::isRunning() const {
    std::lock_guard guard(lock_);
    return running_;
}

void FakeMicrophone::feed(const std::vector<std::int16_t>& samples) {
    std::lock_guard guard(lock_);
    // The sink runs with the lock held, so stop() returns only after a delivery under way has
    // finished. The sink must not call stop() itself, as the mutex is not recursive.
    if (running_ && !lost_ && sink_.samples && !samples.empty()) sink_.samples(samples.data(), samples.size());
}

void FakeMicrophone::feedTone(double seconds, double amplitude, double hertz) {
    std::vector<std::int16_t> samples(std::size_t(seconds * platform::AudioCapture::sampleRate));
    for (auto& sample : samples) {
        sample = std::int16_t(std::lround(amplitude * 32767 * std::sin(phase_)));
        // The phase is kept between calls, so tones fed one after another join without a jump in
        // the wave.
        phase_ += 2 * std::numbers::pi * hertz / platform::AudioCapture::sampleRate;
    }
    feed(samples);
}

void FakeMicrophone::feedSilence(double seconds) {
    feed(std::vector<std::int16_t>(std::size_t(seconds * platform::AudioCapture::sampleRate), 0));
}

void FakeMicrophone::disconnect(const QString& reason) {
    Sink sink;
    {
        std::lock_guard guard(lock_);
        if (!running_ || lost_) return;
        lost_ = true;
        // The sink is copied and called after the lock is let go, so its handler may call stop().
        // A second disconnect before the next start() reports nothing.
        sink = sink_;
    }
    if (sink.lost) sink.lost(reason);
}
