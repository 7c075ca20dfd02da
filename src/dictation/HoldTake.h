#pragma once

#include "core/Clock.h"
#include "core/Error.h"
#include "platform/AudioCapture.h"

#include <QString>
#include <atomic>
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
    // no more of it; the greatest position while it still sounds. Set on the main thread, read
    // from any; it stays as it was at the stop, which is what the file is silenced by.
    struct CueWindow {
        std::atomic<std::int64_t> heardUntil = 0;
        bool takeStopped = false;
    };
    // The stream position of the take's first sample, and once stopped, the position after its last.
    std::int64_t startPosition() const { return recorder_->startPosition(); }
    std::int64_t endPosition() const;
    // The cue's window as it stands, or nothing when no cue sounded. Shared, so that whoever
    // hears the take beside the file can leave the cue out as the file does.
    std::shared_ptr<const CueWindow> cueWindow() const { return cue_; }

private:
    HoldTake() = default;
    void silenceCue();

    std::unique_ptr<platform::AudioRecorder> recorder_;
    QString path_;
    Clock::TimePoint started_;
    std::shared_ptr<CueWindow> cue_;
    bool stopped_ = false;
};
