/*
 * Captures the microphone on a libpulse thread and hands the samples to the sink from that thread.
 * start() connects the context, then the stream, sleeping in waitFor() until each is ready; the
 * state callbacks wake it. Once ready_ is set, the same callbacks report a failure through
 * sink_.lost instead, once per start. The loop's lock guards the state shared by both threads.
 * stop() undoes everything, including what a failed start left behind.
 */
#include "platform/linux/PulseSampleSource.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include <vector>

namespace {

// Applies to each of the two waits separately, so a start can block for about six seconds in all.
constexpr int startTimeoutMs = 3000;
// 20 ms of 16-bit mono at 16 kHz: small enough for a lively meter and a quick first sample.
constexpr std::uint32_t fragmentBytes = 640;

Result<void> cannotStart(const QString& detail) {
    return failure(QStringLiteral("Susso"), -1, QCoreApplication::translate("PulseSampleSource", "The microphone could not start: %1.").arg(detail));
}

}  // namespace

// The loop's callbacks hold a raw pointer to this object, so its thread has to end before the
// members go.
PulseSampleSource::~PulseSampleSource() { stop(); }

void PulseSampleSource::onContextState(pa_context* context, void* self) {
    auto* source = static_cast<PulseSampleSource*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        source->reportLost(QCoreApplication::translate("PulseSampleSource", "The sound server went away."));
    // Signals every change, good or bad: waitFor() sleeps until a signal and then looks at the
    // states itself.
    pa_threaded_mainloop_signal(source->loop_, 0);
}

void PulseSampleSource::onStreamState(pa_stream* stream, void* self) {
    auto* source = static_cast<PulseSampleSource*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        source->reportLost(QCoreApplication::translate("PulseSampleSource", "The microphone stream ended."));
    pa_threaded_mainloop_signal(source->loop_, 0);
}

// Runs on the loop's thread and empties the buffer. It does not look at ready_, so the sink may
// receive samples shortly before start() returns.
void PulseSampleSource::onRead(pa_stream* stream, std::size_t, void* self) {
    auto* source = static_cast<PulseSampleSource*>(self);
    // Kept between calls, so filling a hole allocates only when it is longer than those before it.
    static thread_local std::vector<std::int16_t> silence;
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0) return;
        // No data and no length means an empty buffer, and libpulse forbids dropping a fragment
        // then. No data with a length is a hole: 640 bytes become 320 zero samples, and the hole
        // still has to be dropped.
        if (bytes == 0) return;
        const std::size_t count = bytes / sizeof(std::int16_t);
        if (data) {
            source->sink_.samples(static_cast<const std::int16_t*>(data), count);
        } else {
            // A hole in the stream: keep the timeline by filling it with silence.
            silence.assign(count, 0);
            source->sink_.samples(silence.data(), count);
        }
        pa_stream_drop(stream);
    }
}

void PulseSampleSource::reportLost(const QString& reason) {
    // Before the stream is ready a failure is the start's own answer, not a loss.
    if (stopping_ || lostReported_ || !ready_ || !sink_.lost) return;
    // Set before the call, because a dying server can fail both the stream and the context, and
    // the sink is to hear of it once. The handler runs on the loop's thread, where libpulse does
    // not allow the loop to be locked or stopped, so it must not call stop() directly.
    lostReported_ = true;
    sink_.lost(reason);
}

bool PulseSampleSource::waitFor(bool (*ready)(PulseSampleSource*), int timeoutMs) {
    // Called with the loop locked. A timer on the loop wakes the wait at the deadline.
    timedOut_ = false;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    // The timer takes microseconds on libpulse's own clock: 3000 ms becomes 3,000,000.
    const pa_usec_t at = pa_rtclock_now() + pa_usec_t(timeoutMs) * 1000;
    pa_time_event* timer = pa_context_rttime_new(context_, at, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        auto* source = static_cast<PulseSampleSource*>(self);
        source->timedOut_ = true;
        pa_threaded_mainloop_signal(source->loop_, 0);
    }, this);
    bool ok = false;
    for (;;) {
        // 1 means ready, -1 that the context or stream has failed and waiting is pointless, 0 that
        // it is still under way. This is asked before timedOut_, so becoming ready right at the
        // deadline still counts.
        const int answer = [&] {
            if (ready(this)) return 1;
            const pa_context_state_t cs = pa_context_get_state(context_);
            if (!PA_CONTEXT_IS_GOOD(cs)) return -1;
            if (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) return -1;
            return 0;
        }();
        if (answer != 0) {
            ok = answer > 0;
            break;
        }
        if (timedOut_) break;
        // Gives up the lock while asleep and holds it again on return. Any state change can end
        // the sleep, hence the loop around it.
        pa_threaded_mainloop_wait(loop_);
    }
    // Freed while the lock is still held, so this timer cannot fire into a later wait.
    if (timer) api->time_free(timer);
    return ok;
}

// Error returns leave loop_, context_ and stream_ as they are; the next start(), stop() or the
// destructor releases them.
Result<void> PulseSampleSource::start(Sink sink) {
    stop();
    sink_ = std::move(sink);
    stopping_ = false;
    lostReported_ = false;
    ready_ = false;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return cannotStart(QStringLiteral("no sound server loop"));
    pa_threaded_mainloop_set_name(loop_, "susso-capture");
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Susso");
    if (!context_) return cannotStart(QStringLiteral("no sound server context"));
    pa_context_set_state_callback(context_, &PulseSampleSource::onContextState, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return cannotStart(QCoreApplication::translate("PulseSampleSource", "no sound server answers"));
    // Locked before the thread exists, so no event is dispatched until waitFor() gives up the lock
    // in its wait.
    pa_threaded_mainloop_lock(loop_);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_unlock(loop_);
        return cannotStart(QStringLiteral("no sound server thread"));
    }
    // From here on the lock is held, and each error exit must release it, or the loop's thread
    // would stay blocked and stop() could not join it.
    auto fail = [this](const QString& detail) {
        pa_threaded_mainloop_unlock(loop_);
        return cannotStart(detail);
    };
    if (!waitFor([](PulseSampleSource* s) { return pa_context_get_state(s->context_) == PA_CONTEXT_READY; }, startTimeoutMs))
        return fail(QCoreApplication::translate("PulseSampleSource", "no sound server answers"));

    const pa_sample_spec spec{PA_SAMPLE_S16LE, platform::AudioCapture::sampleRate, 1};
    stream_ = pa_stream_new(context_, "Microphone", &spec, nullptr);
    if (!stream_) return fail(QCoreApplication::translate("PulseSampleSource", "the sound server refused the stream"));
    pa_stream_set_state_callback(stream_, &PulseSampleSource::onStreamState, this);
    pa_stream_set_read_callback(stream_, &PulseSampleSource::onRead, this);
    pa_buffer_attr attr;
    // The value -1 leaves a field to the server. tlength, prebuf and minreq matter for playback
    // alone; fragsize is the one that shapes a recording.
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(-1);
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = fragmentBytes;
    // A null device means the server's default source. The flag lets the server adjust the
    // source's latency to fragsize instead of delivering in larger blocks.
    if (pa_stream_connect_record(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0)
        return fail(QCoreApplication::translate("PulseSampleSource", "no microphone"));
    if (!waitFor([](PulseSampleSource* s) { return pa_stream_get_state(s->stream_) == PA_STREAM_READY; }, startTimeoutMs))
        return fail(QCoreApplication::translate("PulseSampleSource", "no microphone"));
    ready_ = true;
    pa_threaded_mainloop_unlock(loop_);
    return {};
}

void PulseSampleSource::stop() {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    stopping_ = true;
    if (stream_) {
        // The callbacks go first, so that disconnecting does not call back into this object. The
        // stream is released before the context it belongs to.
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    // Waits for the loop's thread to end. That thread needs the lock to finish, so the lock must
    // have been released before this.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}
