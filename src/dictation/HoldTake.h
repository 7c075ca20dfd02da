#pragma once

#include "core/Clock.h"
#include "core/Error.h"
#include "platform/AudioCapture.h"

#include <QString>
#include <memory>

// One hold's recording: the shared microphone stream into a private temporary WAV file.
class HoldTake {
public:
    // Starts recording `capture` into a fresh "susso-<tag>-….wav". Fails with the recorder's own
    // sentence, or with `notStarted` when the microphone would not start.
    static Result<std::unique_ptr<HoldTake>> start(platform::AudioCapture& capture, const QString& tag,
                                                   const Error& notStarted, bool metering);
    ~HoldTake();

    QString path() const { return path_; }
    platform::AudioRecorder& recorder() { return *recorder_; }
    // Seconds since the recording started.
    double elapsed() const;
    // Stops; the file stays for whoever takes it.
    void stop();
    // Stops and deletes the file.
    void discard();

private:
    HoldTake() = default;
    std::unique_ptr<platform::AudioRecorder> recorder_;
    QString path_;
    Clock::TimePoint started_;
};
