#pragma once

#include "core/Error.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// One recording of the microphone into a WAV file: 16 kHz, mono, 16-bit little-endian PCM.
// Created by AudioCapture::makeRecorder; used on the main thread. Several recorders may run
// at once; they all read the one microphone stream.
class AudioRecorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioRecorder() override = default;

    virtual QString path() const = 0;
    virtual void setMeteringEnabled(bool enabled) = 0;
    // Starts recording. False when the microphone cannot start (or this recorder already
    // recorded and stopped: a recorder records once).
    virtual bool record() = 0;
    // Starts recording at the stream position `position`, a moment back: the samples the stream
    // still keeps from there (AudioCapture::keptSamples) are written first. A position further
    // back starts at the oldest sample kept, one ahead starts now. Otherwise as record().
    virtual bool recordFrom(std::int64_t position) = 0;
    virtual bool isRecording() const = 0;
    // The stream position of this recording's first sample, once it records.
    virtual std::int64_t startPosition() const = 0;
    // Ends the recording; afterwards the file is complete and closed. Harmless when stopped.
    virtual void stop() = 0;
    // Ends the recording exactly at the first sample `next` recorded, so that this file and
    // next's file together hold every sample of the stream once. `next` must have started
    // while this one was recording; otherwise this is a plain stop().
    virtual void stopAtStartOf(const AudioRecorder& next) = 0;
    // Takes a meter reading: the average power of the last 1/30 s.
    virtual void updateMeters() = 0;
    // The reading in dBFS: 0 for a full-scale square wave, -160 for silence or when metering
    // is off.
    virtual float averagePower() const = 0;
    // Seconds of audio in the file so far.
    virtual double currentTime() const = 0;

signals:
    // The recording ended by itself: the microphone stream ended underneath it (the sound server
    // went away) or the file could not be written. The recording has stopped and the file is
    // complete with what came before.
    void interrupted(const QString& reason);
};

// The microphone as one shared stream at 16 kHz mono. Recorders write it to files; taps hand it
// to a consumer as float buffers. The stream runs while anything consumes it.
class AudioCapture {
public:
    static constexpr int sampleRate = 16000;
    // The stream keeps its last two seconds, so that a recording can begin a moment back and
    // the recent past can be looked at.
    static constexpr std::size_t keptSamples = 2 * sampleRate;
    // Called on the capture thread with samples in [-1, 1]; must not call back into the capture.
    using TapFunction = std::function<void(const float* samples, std::size_t count)>;

    virtual ~AudioCapture() = default;

    // A recorder for `path`, which must end in ".wav". The file is created now, owner-only
    // (0600), holding just its header until the recording starts.
    virtual Result<std::unique_ptr<AudioRecorder>> makeRecorder(const QString& path) = 0;
    // Starts delivering the stream to `onSamples`, off the main thread. Fails when the microphone
    // cannot start. If the stream ends underneath the tap, `onInterrupted` is called on the main
    // thread (the tap is then already removed), for as long as `context`, a main-thread object,
    // lives: the call is dropped when `context` is gone or the tap was removed before it could be
    // made. Without a context there is no call.
    virtual Result<int> addTap(TapFunction onSamples, QObject* context = nullptr,
                               std::function<void(const QString&)> onInterrupted = {}) = 0;
    // As addTap, from the stream position `position`, a moment back: the samples the stream still
    // keeps from there are handed to `onSamples` first, on the calling thread, before this returns
    // (as AudioRecorder::recordFrom writes them). A position further back starts at the oldest
    // sample kept, one ahead starts now.
    virtual Result<int> addTapFrom(std::int64_t position, TapFunction onSamples, QObject* context = nullptr,
                                   std::function<void(const QString&)> onInterrupted = {}) = 0;
    // No call of the tap's function starts after this returns.
    virtual void removeTap(int tap) = 0;

    // The last samples the stream delivered, and the stream position of the first of them.
    struct RecentSamples {
        std::int64_t position = 0;
        std::vector<std::int16_t> samples;
    };
    // Up to the last `count` samples: fewer when the stream keeps fewer (at most keptSamples,
    // and none from before it last started). Nothing while nothing consumes the stream.
    virtual RecentSamples recentSamples(std::size_t count) const = 0;
};

// Where a shared capture stream gets its samples: the sound server, or a test's fake.
class SampleSource {
public:
    struct Sink {
        // Samples in stream order, one call at a time, from any thread.
        std::function<void(const std::int16_t* samples, std::size_t count)> samples;
        // The stream ended by itself; no samples follow. Called at most once per start.
        std::function<void(const QString& reason)> lost;
    };
    virtual ~SampleSource() = default;
    // Starts the stream; returns when it runs or has failed.
    virtual Result<void> start(Sink sink) = 0;
    // Stops the stream (also after it was lost); no sink call is made after this returns.
    virtual void stop() = 0;
};

}  // namespace platform
