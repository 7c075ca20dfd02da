#include "platform/SharedCaptureStream.h"

#include "platform/WavFileWriter.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <map>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

namespace {

// 1/30 s of samples at 16 kHz.
constexpr std::size_t meterWindow = AudioCapture::sampleRate / 30;
constexpr float silenceFloor = -160.0f;

QString lostReasonOrDefault(const QString& reason) {
    return reason.isEmpty() ? QCoreApplication::translate("SharedCaptureStream", "The microphone stopped.") : reason;
}

const QString writeFailed = QStringLiteral("The recording couldn't be written to disk.");

}  // namespace

// What a recorder shares with the stream. Guarded by Core::data.
struct RecorderState {
    WavFileWriter file;
    std::int64_t startPosition = 0;
    bool recording = false;
    bool done = false;
    bool metering = false;
    // Whether a delivery has reached this recording yet (its first samples are logged).
    bool reached = false;
    std::vector<std::int16_t> meterRing = std::vector<std::int16_t>(meterWindow, 0);
    std::size_t meterNext = 0;
    std::size_t meterFilled = 0;
    QObject* owner = nullptr;
};

struct Tap {
    AudioCapture::TapFunction onSamples;
    QPointer<QObject> context;
    std::function<void(const QString&)> onInterrupted;
};

struct SharedCaptureStream::Core : std::enable_shared_from_this<Core> {
    std::unique_ptr<SampleSource> source;

    // Starting and stopping the source, only from the controlling thread.
    std::mutex control;
    bool sourceStarted = false;

    // Everything a delivery touches.
    mutable std::mutex data;
    bool flowing = false;
    std::int64_t position = 0;
    // The last samples delivered: kept[p % keptSamples] holds the sample at position p, for every
    // p from oldestKeptLocked() to `position`. None from before `flowStart`, where this flow began.
    std::vector<std::int16_t> kept = std::vector<std::int16_t>(keptSamples);
    std::int64_t flowStart = 0;
    std::vector<std::shared_ptr<RecorderState>> recorders;
    std::map<int, Tap> taps;
    // Taps ended by a loss whose consumer has not been told yet; removeTap takes one out.
    std::map<int, Tap> tapsToTell;
    int nextTap = 1;
    std::vector<float> floatBuffer;

    bool hasConsumersLocked() const { return !recorders.empty() || !taps.empty(); }

    std::int64_t oldestKeptLocked() const { return std::max(flowStart, position - std::int64_t(keptSamples)); }

    // Keeps samples delivered at the current position (before it moves on past them).
    void keepLocked(const std::int16_t* samples, std::size_t count) {
        std::int64_t from = position;
        if (count > keptSamples) {
            samples += count - keptSamples;
            from += std::int64_t(count - keptSamples);
            count = keptSamples;
        }
        const std::size_t at = std::size_t(from % std::int64_t(keptSamples));
        const std::size_t first = std::min(count, keptSamples - at);
        std::copy_n(samples, first, kept.begin() + std::ptrdiff_t(at));
        std::copy_n(samples + first, count - first, kept.begin());
    }

    // The kept samples from `from` to the current position, in order: the ring holds them in
    // one or two pieces. `from` must be kept.
    std::array<std::span<const std::int16_t>, 2> keptFromLocked(std::int64_t from) const {
        const std::size_t count = std::size_t(position - from);
        const std::size_t at = std::size_t(from % std::int64_t(keptSamples));
        const std::size_t first = std::min(count, keptSamples - at);
        return {std::span(kept).subspan(at, first), std::span(kept).first(count - first)};
    }

    // Makes sure the source runs; called with `control` held.
    Result<void> ensureFlowing() {
        {
            std::lock_guard lock(data);
            if (flowing) return {};
        }
        if (sourceStarted) {
            // Lost earlier: clear the dead stream before starting a new one.
            source->stop();
            sourceStarted = false;
        }
        std::weak_ptr<Core> weak = weak_from_this();
        SampleSource::Sink sink;
        sink.samples = [weak](const std::int16_t* samples, std::size_t count) {
            if (auto core = weak.lock()) core->deliver(samples, count);
        };
        sink.lost = [weak](const QString& reason) {
            if (auto core = weak.lock()) core->lose(reason);
        };
        {
            std::lock_guard lock(data);
            flowing = true;
            flowStart = position;
        }
        auto started = source->start(std::move(sink));
        if (!started) {
            source->stop();
            std::lock_guard lock(data);
            flowing = false;
            return started;
        }
        sourceStarted = true;
        std::lock_guard lock(data);
        // Lost during the start itself.
        if (!flowing) return failure(QStringLiteral("Susso"), -1, QCoreApplication::translate("SharedCaptureStream", "The microphone could not start."));
        return {};
    }

    // Stops the source when nothing consumes it any more; called with `control` held.
    void stopIfIdle() {
        {
            std::lock_guard lock(data);
            if (hasConsumersLocked()) return;
            flowing = false;
        }
        if (sourceStarted) {
            source->stop();
            sourceStarted = false;
        }
    }

    void deliver(const std::int16_t* samples, std::size_t count) {
        std::lock_guard lock(data);
        if (!flowing) return;
        bool failed = false;
        for (auto& recorder : recorders) {
            if (!recorder->file.append(samples, count)) {
                endRecorderLocked(*recorder, writeFailed);
                failed = true;
                continue;
            }
            meterLocked(*recorder, samples, count);
            if (!recorder->reached) {
                recorder->reached = true;
                // When a take's first sound arrives: the benchmarks time the hotkey against it.
                qCDebug(listenLog) << "capture: first samples of a recording," << count << "of them";
            }
        }
        if (!taps.empty()) {
            floatBuffer.resize(count);
            for (std::size_t i = 0; i < count; ++i) floatBuffer[i] = float(samples[i]) / 32768.0f;
            for (auto& [id, tap] : taps) tap.onSamples(floatBuffer.data(), count);
        }
        keepLocked(samples, count);
        position += std::int64_t(count);
        if (failed) {
            std::erase_if(recorders, [](const auto& recorder) { return recorder->done; });
            if (!hasConsumersLocked()) {
                flowing = false;
                stopLater();
            }
        }
    }

    static void meterLocked(RecorderState& recorder, const std::int16_t* samples, std::size_t count) {
        if (!recorder.metering) return;
        if (count > meterWindow) {
            samples += count - meterWindow;
            count = meterWindow;
        }
        for (std::size_t i = 0; i < count; ++i) {
            recorder.meterRing[recorder.meterNext] = samples[i];
            recorder.meterNext = (recorder.meterNext + 1) % meterWindow;
        }
        recorder.meterFilled = std::min(meterWindow, recorder.meterFilled + count);
    }

    // Ends a recorder by itself: the file is closed complete, and its owner hears why on the
    // main thread. Called with `data` held; the caller takes it out of `recorders`.
    static void endRecorderLocked(RecorderState& recorder, const QString& reason) {
        recorder.file.finish();
        recorder.recording = false;
        recorder.done = true;
        if (QObject* owner = recorder.owner) {
            QMetaObject::invokeMethod(owner, [owner, reason] {
                if (auto* r = qobject_cast<AudioRecorder*>(owner)) emit r->interrupted(reason);
            }, Qt::QueuedConnection);
        }
    }

    // A stream that ended by itself still holds the source's resources (the sound server's
    // thread and connection). Deliveries come on the source's own thread, which cannot stop
    // itself, so the stop is made on the main thread, unless a new start got there first.
    void stopLater() {
        auto* app = QCoreApplication::instance();
        if (!app) return;  // the next start or the destructor stops it
        std::weak_ptr<Core> weak = weak_from_this();
        QMetaObject::invokeMethod(app, [weak] {
            auto core = weak.lock();
            if (!core) return;
            std::lock_guard control(core->control);
            {
                std::lock_guard lock(core->data);
                if (core->flowing) return;
            }
            if (core->sourceStarted) {
                core->source->stop();
                core->sourceStarted = false;
            }
        }, Qt::QueuedConnection);
    }

    void lose(const QString& reason) {
        const QString text = lostReasonOrDefault(reason);
        std::lock_guard lock(data);
        flowing = false;
        for (auto& recorder : recorders) endRecorderLocked(*recorder, text);
        recorders.clear();
        // The consumers are told on the main thread, where their contexts live; this may be the
        // source's thread, where a context must not even be looked at.
        auto* app = QCoreApplication::instance();
        for (auto& [id, tap] : taps) {
            if (!tap.onInterrupted || !app) continue;
            tapsToTell.emplace(id, std::move(tap));
            std::weak_ptr<Core> weak = weak_from_this();
            QMetaObject::invokeMethod(app, [weak, id, text] {
                auto core = weak.lock();
                if (!core) return;
                Tap told;
                {
                    std::lock_guard lock(core->data);
                    auto it = core->tapsToTell.find(id);
                    if (it == core->tapsToTell.end()) return;  // removed meanwhile
                    told = std::move(it->second);
                    core->tapsToTell.erase(it);
                }
                if (told.context) told.onInterrupted(text);
            }, Qt::QueuedConnection);
        }
        taps.clear();
        stopLater();
    }
};

namespace {

class StreamRecorder : public AudioRecorder {
public:
    StreamRecorder(std::shared_ptr<SharedCaptureStream::Core> core, QString path)
        : core_(std::move(core)), path_(std::move(path)), state_(std::make_shared<RecorderState>()) {
        state_->owner = this;
    }
    ~StreamRecorder() override {
        stop();
        std::lock_guard lock(core_->data);
        state_->owner = nullptr;
    }

    Result<void> open() { return state_->file.open(path_, AudioCapture::sampleRate); }

    QString path() const override { return path_; }

    void setMeteringEnabled(bool enabled) override {
        std::lock_guard lock(core_->data);
        state_->metering = enabled;
    }

    bool record() override { return start(std::nullopt); }
    bool recordFrom(std::int64_t position) override { return start(position); }

    std::int64_t startPosition() const override {
        std::lock_guard lock(core_->data);
        return state_->startPosition;
    }

    bool isRecording() const override {
        std::lock_guard lock(core_->data);
        return state_->recording;
    }

    void stop() override { finish(std::nullopt); }

    void stopAtStartOf(const AudioRecorder& next) override {
        std::optional<std::int64_t> cut;
        if (auto* other = dynamic_cast<const StreamRecorder*>(&next); other && other->core_ == core_) {
            std::lock_guard lock(core_->data);
            const auto& theirs = *other->state_;
            if ((theirs.recording || theirs.done) && theirs.startPosition >= state_->startPosition)
                cut = theirs.startPosition - state_->startPosition;
        }
        finish(cut);
    }

    void updateMeters() override {
        std::lock_guard lock(core_->data);
        const auto& s = *state_;
        if (!s.metering || s.meterFilled == 0) {
            power_ = silenceFloor;
            return;
        }
        double sum = 0;
        // The most recent meterFilled samples end just before meterNext.
        for (std::size_t i = 0; i < s.meterFilled; ++i) {
            const double v = s.meterRing[(s.meterNext + meterWindow - 1 - i) % meterWindow] / 32768.0;
            sum += v * v;
        }
        const double mean = sum / double(s.meterFilled);
        power_ = mean > 0 ? std::max(silenceFloor, float(10.0 * std::log10(mean))) : silenceFloor;
    }

    float averagePower() const override { return power_; }

    double currentTime() const override {
        std::lock_guard lock(core_->data);
        return double(state_->file.frames()) / AudioCapture::sampleRate;
    }

private:
    bool start(std::optional<std::int64_t> from) {
        std::lock_guard control(core_->control);
        {
            std::lock_guard lock(core_->data);
            if (state_->recording) return true;
            if (state_->done) return false;
        }
        if (!core_->ensureFlowing()) {
            core_->stopIfIdle();
            return false;
        }
        {
            std::lock_guard lock(core_->data);
            if (core_->flowing && beginLocked(from)) return true;
        }
        // Lost right after it started, or the samples from before could not be written.
        core_->stopIfIdle();
        return false;
    }

    // Joins the flowing stream, first writing the kept samples from `from` when asked to begin
    // a moment back. Called with `data` held.
    bool beginLocked(std::optional<std::int64_t> from) {
        const std::int64_t begin = from ? std::clamp(*from, core_->oldestKeptLocked(), core_->position) : core_->position;
        for (const std::span<const std::int16_t> past : core_->keptFromLocked(begin)) {
            if (!state_->file.append(past.data(), past.size())) {
                state_->file.finish();
                state_->done = true;
                return false;
            }
            SharedCaptureStream::Core::meterLocked(*state_, past.data(), past.size());
        }
        state_->startPosition = begin;
        state_->recording = true;
        core_->recorders.push_back(state_);
        return true;
    }

    void finish(std::optional<std::int64_t> keepFrames) {
        std::lock_guard control(core_->control);
        {
            std::lock_guard lock(core_->data);
            auto& recorders = core_->recorders;
            recorders.erase(std::remove(recorders.begin(), recorders.end(), state_), recorders.end());
            if (keepFrames) state_->file.truncate(*keepFrames);
            state_->file.finish();
            state_->recording = false;
            state_->done = true;
        }
        core_->stopIfIdle();
    }

    std::shared_ptr<SharedCaptureStream::Core> core_;
    QString path_;
    std::shared_ptr<RecorderState> state_;
    float power_ = silenceFloor;
};

}  // namespace

SharedCaptureStream::SharedCaptureStream(std::unique_ptr<SampleSource> source) : core_(std::make_shared<Core>()) {
    core_->source = std::move(source);
}

SharedCaptureStream::~SharedCaptureStream() {
    std::lock_guard control(core_->control);
    {
        std::lock_guard lock(core_->data);
        core_->flowing = false;
    }
    if (core_->sourceStarted) core_->source->stop();
    core_->sourceStarted = false;
}

Result<std::unique_ptr<AudioRecorder>> SharedCaptureStream::makeRecorder(const QString& path) {
    if (!path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
        return failure(QStringLiteral("Susso"), -1, QCoreApplication::translate("SharedCaptureStream", "A recording must go into a .wav file."));
    auto recorder = std::make_unique<StreamRecorder>(core_, path);
    if (auto opened = recorder->open(); !opened) return std::unexpected(opened.error());
    return std::unique_ptr<AudioRecorder>(std::move(recorder));
}

Result<int> SharedCaptureStream::addTap(TapFunction onSamples, QObject* context,
                                        std::function<void(const QString&)> onInterrupted) {
    return addTapFrom(std::numeric_limits<std::int64_t>::max(), std::move(onSamples), context, std::move(onInterrupted));
}

Result<int> SharedCaptureStream::addTapFrom(std::int64_t position, TapFunction onSamples, QObject* context,
                                            std::function<void(const QString&)> onInterrupted) {
    std::lock_guard control(core_->control);
    if (auto started = core_->ensureFlowing(); !started) {
        core_->stopIfIdle();
        return std::unexpected(started.error());
    }
    {
        std::lock_guard lock(core_->data);
        if (core_->flowing) {
            // The kept samples from the position on come first, under the lock, so that the next
            // delivery follows them without a gap.
            const std::int64_t begin = std::clamp(position, core_->oldestKeptLocked(), core_->position);
            std::vector<float> past;
            for (const std::span<const std::int16_t> piece : core_->keptFromLocked(begin))
                for (const std::int16_t sample : piece) past.push_back(float(sample) / 32768.0f);
            if (!past.empty()) onSamples(past.data(), past.size());
            const int id = core_->nextTap++;
            core_->taps.emplace(id, Tap{std::move(onSamples), context, std::move(onInterrupted)});
            return id;
        }
    }
    // Lost right after it started.
    core_->stopIfIdle();
    return failure(QStringLiteral("Susso"), -1, QCoreApplication::translate("SharedCaptureStream", "The microphone could not start."));
}

void SharedCaptureStream::removeTap(int tap) {
    std::lock_guard control(core_->control);
    {
        std::lock_guard lock(core_->data);
        core_->taps.erase(tap);
        core_->tapsToTell.erase(tap);
    }
    core_->stopIfIdle();
}

AudioCapture::RecentSamples SharedCaptureStream::recentSamples(std::size_t count) const {
    std::lock_guard lock(core_->data);
    if (!core_->flowing) return {core_->position, {}};
    const std::int64_t from = std::max(core_->oldestKeptLocked(), core_->position - std::int64_t(std::min(count, keptSamples)));
    RecentSamples recent{from, {}};
    recent.samples.reserve(std::size_t(core_->position - from));
    for (const std::span<const std::int16_t> piece : core_->keptFromLocked(from))
        recent.samples.insert(recent.samples.end(), piece.begin(), piece.end());
    return recent;
}

bool SharedCaptureStream::isStreaming() const {
    std::lock_guard lock(core_->data);
    return core_->flowing;
}

}  // namespace platform
