#pragma once

#include "platform/AudioCapture.h"

#include <memory>

namespace platform {

// The one microphone stream, shared by every recorder and tap. It starts the sample source
// when the first consumer arrives and stops it when the last one leaves. Every delivered
// sample has a position in the stream; a recorder remembers where it began, which is what
// makes a hand-over from one recorder to the next exact to the sample. It keeps the last
// samples it delivered, so a recorder can also begin a moment back.
class SharedCaptureStream : public AudioCapture {
public:
    explicit SharedCaptureStream(std::unique_ptr<SampleSource> source);
    ~SharedCaptureStream() override;

    Result<std::unique_ptr<AudioRecorder>> makeRecorder(const QString& path) override;
    Result<int> addTap(TapFunction onSamples, QObject* context = nullptr,
                       std::function<void(const QString&)> onInterrupted = {}) override;
    Result<int> addTapFrom(std::int64_t position, TapFunction onSamples, QObject* context = nullptr,
                           std::function<void(const QString&)> onInterrupted = {}) override;
    void removeTap(int tap) override;
    RecentSamples recentSamples(std::size_t count) const override;

    // Whether the source is running (for tests and benchmarks).
    bool isStreaming() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
