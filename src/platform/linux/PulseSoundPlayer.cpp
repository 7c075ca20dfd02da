/*
 * Plays a cue by running libpulse's blocking simple API on a pool thread while the coroutine
 * awaits the result. playOut() returns an error text, or an empty string on success, and play()
 * logs a failure instead of passing it to the caller.
 */
#include "platform/linux/PulseSoundPlayer.h"

#include "core/BlockingPool.h"
#include "core/Log.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

// Blocks until the sound has been played or could not be; says why not, or nothing.
QString playOut(const std::vector<std::int16_t>& samples, int sampleRate) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(sampleRate), 1};
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "Susso", PA_STREAM_PLAYBACK, nullptr, "Susso cue", &spec, nullptr, nullptr, &error);
    if (!stream) return QString::fromUtf8(pa_strerror(error));
    QString problem;
    // A failed write skips the drain, so error still belongs to the call that failed. Without the
    // drain, freeing the stream would cut off sound the server has not played yet.
    if (pa_simple_write(stream, samples.data(), samples.size() * sizeof(std::int16_t), &error) < 0 ||
        pa_simple_drain(stream, &error) < 0)
        problem = QString::fromUtf8(pa_strerror(error));
    pa_simple_free(stream);
    return problem;
}

}  // namespace

QCoro::Task<void> PulseSoundPlayer::play(std::vector<std::int16_t> samples, int sampleRate) {
    if (samples.empty()) co_return;
    // The samples move into the task, so they live as long as the playback reading them.
    QFuture<QString> playing = QtConcurrent::run(&blockingPool(), [samples = std::move(samples), sampleRate] {
        return playOut(samples, sampleRate);
    });
    const QString problem = co_await playing;
    if (!problem.isEmpty()) qCWarning(appLog).noquote() << "A cue could not be played:" << problem;
}
