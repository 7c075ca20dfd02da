/*
 * Carries captured audio to recognised text across threads. start() taps the microphone and loads
 * a recogniser on the object's one-thread pool, then runs decodeLoop there. The tap queues 16-bit
 * samples in Shared and wakes the loop, which feeds them to the recogniser, stores the results in
 * Shared and queues a drain() on the main thread, where the texts and their signals change. An
 * object serves one session: once finish() or cancel() has run, start() refuses.
 */
#include "engines/LiveSpeechDecoder.h"

#include "platform/AudioCapture.h"
#include "platform/SpeechRecognizer.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>
#include <QCoreApplication>

// The decoder, the tap's callback and the loop each hold a shared pointer to this, so it lives
// until the last of them lets go. The lock guards all the data here.
struct LiveSpeechDecoder::Shared {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::vector<std::int16_t>> samples;  // captured, not yet decoded
    bool closing = false;                           // no more samples: finish the utterance
    bool cancelled = false;                         // stop without finishing
    std::int64_t endsAt = std::numeric_limits<std::int64_t>::max();  // nothing from here on is heard
    std::vector<platform::LiveRecognition::Heard> heard;  // decoded, not yet shown
};

namespace {

// The loop on the decoder's thread: decodes whatever has been captured since the last turn,
// hands the results over, and at the close finishes the utterance in progress. For a recording,
// `position` is where its samples start and its silent start is heard as silence; until the
// silent stretch is known the samples wait (at the close, the whole wait is silence, as the
// recording's file then is).
void decodeLoop(std::shared_ptr<platform::LiveRecognition> recognition, std::shared_ptr<LiveSpeechDecoder::Shared> shared,
                std::function<void()> announce, std::int64_t position, std::function<std::int64_t()> silentUntil) {
    // Kept across turns: samples held back until the silent stretch is known stay here, and the
    // next turn appends to them.
    std::vector<std::int16_t> batch;
    for (;;) {
        bool closing = false;
        {
            std::unique_lock lock(shared->lock);
            shared->wake.wait(lock, [&] { return !shared->samples.empty() || shared->closing || shared->cancelled; });
            // Cancelling wins over closing and over samples still queued, which are dropped.
            if (shared->cancelled) return;
            for (const auto& buffer : shared->samples) batch.insert(batch.end(), buffer.begin(), buffer.end());
            shared->samples.clear();
            closing = shared->closing;
            // Cuts off what lies past the end: at position 1000 with endsAt 1500, a batch of 800
            // shrinks to 500. If position is already past the end, left is 0 and nothing more is
            // fed.
            const std::int64_t left = std::max(shared->endsAt - position, std::int64_t(0));
            if (std::int64_t(batch.size()) > left) batch.resize(std::size_t(left));
        }
        if (silentUntil) {
            // Asked with the lock released, so the tap can keep queueing meanwhile.
            const std::int64_t until = silentUntil();
            if (until == std::numeric_limits<std::int64_t>::max() && !closing) continue;
            // With position 1000, until 1300 and 500 samples, the first 300 become zeros. In the
            // next turn position is 1500, the difference is negative and clamps to 0, so the
            // samples pass unchanged.
            const std::int64_t silent = std::clamp(until - position, std::int64_t(0), std::int64_t(batch.size()));
            std::fill_n(batch.begin(), silent, std::int16_t(0));
        }
        position += std::int64_t(batch.size());
        auto heard = recognition->feed(batch.data(), batch.size());
        batch.clear();
        if (closing) {
            // Finishing turns the utterance in progress into final words, so the partial text from
            // the last feed is dropped rather than shown beside them.
            auto last = recognition->finish();
            heard.finals.append(last.finals);
            heard.partial.clear();
        }
        {
            // Stored before the announcement, so the drain it queues finds the result.
            std::lock_guard lock(shared->lock);
            shared->heard.push_back(std::move(heard));
        }
        announce();
        if (closing) return;
    }
}

}  // namespace

LiveSpeechDecoder::LiveSpeechDecoder(platform::SpeechRecognizer& recognizer, platform::AudioCapture& capture, QObject* parent)
    : QObject(parent), recognizer_(recognizer), capture_(capture), shared_(std::make_shared<Shared>()) {
    // One thread that doesn't expire: the load and the loop run on the same thread, one after the
    // other.
    thread_.setMaxThreadCount(1);
    thread_.setExpiryTimeout(-1);
}

LiveSpeechDecoder::~LiveSpeechDecoder() {
    // The loop's announcement uses this object and the load uses the recogniser, so both must have
    // ended before the members go. Cancelling first keeps the wait from lasting for ever.
    cancel();
    thread_.waitForDone();
}

double LiveSpeechDecoder::levelOf(const float* samples, std::size_t count) {
    if (count == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    // An RMS of 0.02 gives 0.36; from 1/18, about 0.056, the level stays at 1.
    return std::min(std::sqrt(sum / double(count)) * 18.0, 1.0);
}

QCoro::Task<Result<void>> LiveSpeechDecoder::start(QString locale, std::optional<Take> take) {
    // A start that failed leaves tap_ at -1 and finished_ false, so it may be tried again.
    if (tap_ >= 0 || finished_) co_return failure(QStringLiteral("Susso.LiveListen"), -1, QCoreApplication::translate("LiveSpeechDecoder", "Live listening has already started."));
    QPointer<LiveSpeechDecoder> self(this);
    platform::SpeechRecognizer& recognizer = recognizer_;
    const auto model = recognizer.supportedLocale(locale);  // "en" finds the installed "en-US"
    if (!model)
        co_return failure(QStringLiteral("Susso.AppleSpeech"), -302,
                          QCoreApplication::translate("LiveSpeechDecoder", "System speech doesn't support the selected language on this computer."));

    // The microphone is tapped before the model loads: what is said meanwhile waits in the
    // queue and is decoded as soon as the model is ready, so the first words are not lost.
    std::shared_ptr<Shared> shared = shared_;
    auto onSamples = [this, shared](const float* samples, std::size_t count) {
            std::vector<std::int16_t> pcm(count);
            // Clamping keeps loud samples from overflowing 16 bits: 1.5 becomes 32767 and -1
            // becomes -32767. The conversion is done before the lock is taken, to hold it briefly.
            for (std::size_t i = 0; i < count; ++i)
                pcm[i] = std::int16_t(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
            {
                std::lock_guard lock(shared->lock);
                shared->samples.push_back(std::move(pcm));
            }
            shared->wake.notify_one();
            const double level = levelOf(samples, count);
            QMetaObject::invokeMethod(this, [this, level] { emit levelChanged(level); }, Qt::QueuedConnection);
    };
    // An interrupted capture ends like a normal finish; the answer is ignored, as the last words
    // still arrive through textChanged.
    auto onInterrupted = [this](const QString&) { finish(); };
    auto tap = take ? capture_.addTapFrom(take->from, onSamples, this, onInterrupted)
                    : capture_.addTap(onSamples, this, onInterrupted);
    if (!tap) co_return std::unexpected(tap.error());
    tap_ = *tap;

    QFuture<Result<std::shared_ptr<platform::LiveRecognition>>> loading =
        QtConcurrent::run(&thread_, [&recognizer, tag = *model]() -> Result<std::shared_ptr<platform::LiveRecognition>> {
            auto made = recognizer.startLive(tag);
            if (!made) return std::unexpected(made.error());
            return std::shared_ptr<platform::LiveRecognition>(std::move(*made));
        });
    auto recognition = co_await loading;
    // The object may have been deleted during the wait, so this check must come before any use of
    // a member.
    if (!self) co_return failure(QStringLiteral("Susso.LiveListen"), -1, QCoreApplication::translate("LiveSpeechDecoder", "Live listening was stopped."));
    if (!recognition) {
        // The samples queued during the failed load are dropped, or a later start would decode
        // them as its own.
        removeTap();
        std::lock_guard lock(shared_->lock);
        shared_->samples.clear();
        co_return std::unexpected(recognition.error());
    }
    // Stopped while the model loaded: the tap is gone already.
    if (finished_) co_return failure(QStringLiteral("Susso.LiveListen"), -1, QCoreApplication::translate("LiveSpeechDecoder", "Live listening was stopped."));

    // Read before the loop starts, since from then on the recogniser is used on the decoder's
    // thread.
    warm_ = (*recognition)->isWarm();
    loop_ = QtConcurrent::run(&thread_, decodeLoop, *recognition, shared,
                              [this] { QMetaObject::invokeMethod(this, &LiveSpeechDecoder::drain, Qt::QueuedConnection); },
                              take ? take->from : 0, take ? take->silentUntil : std::function<std::int64_t()>());
    co_return Result<void>{};
}

void LiveSpeechDecoder::drain() {
    std::vector<platform::LiveRecognition::Heard> heard;
    {
        std::lock_guard lock(shared_->lock);
        // Swapped out so that the lock isn't held while signals run. A drain queued behind this
        // one may find nothing and then does nothing.
        heard.swap(shared_->heard);
    }
    for (const auto& h : heard) {
        for (const QString& text : h.finals) {
            // Joined without a separator: any spacing between utterances has to be in the
            // recogniser's own text.
            settled_ += text;
            volatile_.clear();
            emit textChanged(settled_, volatile_);
        }
        if (h.partial != volatile_ && !(h.partial.isEmpty() && !h.finals.isEmpty())) {
            volatile_ = h.partial;
            emit textChanged(settled_, volatile_);
        }
    }
}

void LiveSpeechDecoder::removeTap() {
    if (tap_ < 0) return;
    capture_.removeTap(tap_);
    tap_ = -1;
}

QCoro::Task<QString> LiveSpeechDecoder::finish(std::optional<std::int64_t> endsAt) {
    if (!finished_) {
        // Set before the first wait, so a start() still loading sees it when it resumes and
        // launches no loop.
        finished_ = true;
        removeTap();
        {
            std::lock_guard lock(shared_->lock);
            // Both are set under one lock, so the loop can't see the close without its end
            // position.
            shared_->closing = true;
            if (endsAt) shared_->endsAt = *endsAt;
        }
        shared_->wake.notify_one();
        // If the model is still loading, no loop has begun and there is nothing to wait for.
        if (loop_.isValid()) {
            QPointer<LiveSpeechDecoder> self(this);
            // A copy, so that the wait doesn't depend on a member of an object that may be deleted
            // meanwhile.
            QFuture<void> loop = loop_;
            co_await loop;
            if (!self) co_return QString();
            drain();  // every result, including those whose announcement is still queued
        }
        if (!volatile_.isEmpty()) {
            volatile_.clear();
            emit textChanged(settled_, volatile_);
        }
    }
    co_return settled_.trimmed();
}

// Doesn't wait for the loop, which may still be inside a feed and stops at its next turn; the
// destructor does the waiting.
void LiveSpeechDecoder::cancel() {
    finished_ = true;
    removeTap();
    {
        std::lock_guard lock(shared_->lock);
        shared_->cancelled = true;
    }
    shared_->wake.notify_one();
}
