/*
 * Runs a private PulseAudio loop on the calling thread, so the caller is blocked for up to about
 * three seconds. Once the context is ready it asks for the source list, and the callback counts
 * inputs in a Probe on this stack. A refused connection, a failed context, a timeout or a list of
 * monitors alone all give false.
 */
#include "platform/linux/PulseMicrophoneAccess.h"

#include <pulse/pulseaudio.h>

#include <chrono>

namespace {

struct Probe {
    bool done = false;
    int inputs = 0;
};

// Runs once for each source and then a last time with a non-zero eol, where info carries nothing
// to count.
void onSource(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* probe = static_cast<Probe*>(userdata);
    if (eol) {
        probe->done = true;
        return;
    }
    if (info && info->monitor_of_sink == PA_INVALID_INDEX) ++probe->inputs;
}

}  // namespace

bool PulseMicrophoneAccess::isAuthorised() {
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Susso");
    bool answer = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        Probe probe;
        pa_operation* op = nullptr;
        while (std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            // The ready state is seen again on later turns; op keeps the list from being requested
            // twice.
            if (state == PA_CONTEXT_READY && !op) op = pa_context_get_source_info_list(context, onSource, &probe);
            if (probe.done) break;
            // Wake at least every 50 ms to look at the deadline.
            pa_mainloop_prepare(loop, 50'000);
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
        }
        if (op) pa_operation_unref(op);
        answer = probe.done && probe.inputs > 0;
        pa_context_disconnect(context);
    }
    if (context) pa_context_unref(context);
    pa_mainloop_free(loop);
    return answer;
}
