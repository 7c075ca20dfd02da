#pragma once

#include "core/Clock.h"
#include "core/Error.h"
#include "platform/AudioCapture.h"

#include <QString>
#include <memory>

class SoundCues;

// One hold's recording: the shared microphone stream into a private temporary WAV file.
//
// The start cue plays as the recording starts, so that no first word is lost waiting for it;
// what the microphone heard until the cue had left the speakers (and its echo reached the
// stream) is turned to silence when the take stops. Speakers and microphone may be one loop
// (a headset's side tone, a laptop's speakers, a virtual microphone that is a speaker's
// monitor): the cue never reaches an engine.
class HoldTake {
public:
    // Starts recording `capture` into a fresh "susso-<tag>-….wav" and sounds the start cue
    // through `cues` (none: no cue). Fails with the recorder's own sentence, or with
    // `notStarted` when the microphone would not start.
    static Result<std::unique_ptr<HoldTake>> start(platform::AudioCapture& capture, const QString& tag,
                                                   const Error& notStarted, bool metering, SoundCues* cues = nullptr);
    ~HoldTake();

    QString path() const { return path_; }
    platform::AudioRecorder& recorder() { return *recorder_; }
    // The first frames of the take in which the start cue may be heard, which stop() turns to
    // silence: all of them while it still sounds, none without a cue.
    std::int64_t cueFrames() const;
    // Seconds since the recording started.
    double elapsed() const;
    // Stops; the file stays for whoever takes it, the cue taken out.
    void stop();
    // Stops and deletes the file.
    void discard();

    // Where the start cue stands: the stream position from which the microphone surely hears
    // no more of it; the greatest position while it still sounds.
    struct CueWindow {
        std::int64_t heardUntil = 0;
    };

private:
    HoldTake() = default;
    void silenceCue();

    std::unique_ptr<platform::AudioRecorder> recorder_;
    QString path_;
    Clock::TimePoint started_;
    std::shared_ptr<CueWindow> cue_;
    bool stopped_ = false;
};
