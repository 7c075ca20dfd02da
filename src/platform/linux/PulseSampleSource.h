#pragma once

#include "platform/AudioCapture.h"

#include <atomic>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// The default source of the desktop sound server (PulseAudio, or PipeWire's Pulse server) as a
// 16 kHz mono 16-bit stream, read on libpulse's own thread in 20 ms fragments.
class PulseSampleSource : public platform::SampleSource {
public:
    ~PulseSampleSource() override;
    Result<void> start(Sink sink) override;
    void stop() override;

private:
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onRead(pa_stream* stream, std::size_t bytes, void* self);
    void reportLost(const QString& reason);
    bool waitFor(bool (*ready)(PulseSampleSource*), int timeoutMs);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Sink sink_;
    bool stopping_ = false;
    bool lostReported_ = false;
    bool timedOut_ = false;
    bool ready_ = false;
};
