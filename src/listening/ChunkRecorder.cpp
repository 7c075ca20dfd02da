/*
 * Records the microphone into numbered files, one recorder at a time except during the handover in
 * cut(). A coroutine started by start() or cutNow() waits for each beat, picks the cut position
 * and calls cut(), which starts the next recorder before ending the old one. loopId_ is how loops
 * are cancelled: each holds the number it was started with and ends once the member has moved on.
 */
#include "listening/ChunkRecorder.h"

#include "core/Clock.h"
#include "listening/ListeningEngines.h"
#include "engines/PauseCut.h"
#include "platform/AudioCapture.h"
#include "services/SussoStorage.h"

#include <QFile>
#include <QPointer>
#include <algorithm>
#include <span>

using namespace std::chrono_literals;

ChunkRecorder::ChunkRecorder(platform::AudioCapture& capture, const ListeningEngines& engines, QString folder, QObject* parent)
    : QObject(parent), capture_(capture), engines_(engines), folder_(std::move(folder)) {}

ChunkRecorder::~ChunkRecorder() {
    ++loopId_;
    if (recorder_) recorder_->stop();
}

Result<void> ChunkRecorder::start() {
    reset();
    // The loop starts only once a chunk is recording, so a failed start leaves no loop behind.
    if (Result<void> started = startChunk(); !started) return started;
    cutEveryInterval(++loopId_);
    return {};
}

Result<void> ChunkRecorder::startChunk(std::optional<std::int64_t> from) {
    const QString path = SussoStorage::recordingPathIn(folder_, QStringLiteral("listen-%1").arg(nextSeq_));
    Result<std::unique_ptr<platform::AudioRecorder>> made = capture_.makeRecorder(path);
    if (!made) return std::unexpected(made.error());
    std::unique_ptr<platform::AudioRecorder> recorder = std::move(*made);
    recorder->setMeteringEnabled(true);
    if (!(from ? recorder->recordFrom(*from) : recorder->record())) {
        // nextSeq_ has not moved yet, so a failed start leaves neither a file nor a gap in the
        // numbers.
        QFile::remove(path);
        return std::unexpected(Error{QStringLiteral("Susso"), -1, tr("The microphone could not start.")});
    }
    recorder_ = std::move(recorder);
    current_ = {path, nextSeq_++};
    return {};
}

void ChunkRecorder::cutNow() {
    if (!recorder_) return;
    cut();
    // The new number ends the old loop at its next wake-up. After a failed cut there is no
    // recorder, and so no new loop.
    if (recorder_) cutEveryInterval(++loopId_);
}

QCoro::Task<void> ChunkRecorder::cutEveryInterval(quint64 loopId) {
    QPointer<ChunkRecorder> self(this);
    Clock& clock = Clock::shared();
    Clock::TimePoint due = clock.now();
    // `self` is tested first: after a wait the object may be gone, and loopId_ with it.
    while (self && loopId_ == loopId) {
        // With an interval of 10 s the times are 10, 20 and 30 s; a cut that lands at 9.2 s leaves
        // the next time at 20 s.
        const auto interval = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(engines_.chunkInterval()));
        // On the beat, not from the last cut: a cut lands up to 1.5 s before its time, and
        // counting from there would make every chunk shorter than the interval.
        due += interval;
        // Far behind (the computer slept): the beat starts again from now.
        if (due < clock.now()) due = clock.now() + interval;
        // Waits in slices of at most a second, so a cancelled loop ends soon even in the
        // mode that waits until the stop.
        while (self && loopId_ == loopId && clock.now() < due) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - clock.now());
            // The cast rounds down, so less than 1 ms left would give 0; the lower bound keeps
            // each wait a real one.
            const std::chrono::milliseconds slice = std::clamp(left, 1ms, std::chrono::milliseconds(1000));
            co_await clock.sleep(slice);
        }
        if (!self || loopId_ != loopId || !recorder_) co_return;
        cut(pauseBeforeNow());
    }
}

std::int64_t ChunkRecorder::pauseBeforeNow() const {
    const platform::AudioCapture::RecentSamples recent = capture_.recentSamples(PauseCut::windowSamples);
    // Never back into the chunk before: this one keeps at least its first sample.
    const std::int64_t earliest = recorder_->startPosition() + 1;
    // With kept samples from position 5000 and a chunk begun at 5999, `earliest` is 6000 and 1000
    // samples are skipped; an offset of 400 then gives 6400. A chunk begun before the kept samples
    // skips none.
    const std::size_t skip = std::size_t(std::clamp<std::int64_t>(earliest - recent.position, 0, std::int64_t(recent.samples.size())));
    const std::span<const std::int16_t> window = std::span(recent.samples).subspan(skip);
    return recent.position + std::int64_t(skip + PauseCut::cutOffset(window));
}

void ChunkRecorder::cut(std::optional<std::int64_t> from) {
    std::unique_ptr<platform::AudioRecorder> old = std::move(recorder_);
    // Copied before startChunk() overwrites current_ with the next chunk.
    const RecordedChunk done = current_;
    const Result<void> next = startChunk(from);
    // The old recorder runs on until the new one has its start position, so no samples fall
    // between them.
    if (next) old->stopAtStartOf(*recorder_);
    else old->stop();
    old.reset();
    if (!next) {
        ++loopId_;
        recorder_.reset();
        emit failed(next.error());
    }
    emit chunkCut(done);
}

// Hands the last chunk back instead of emitting chunkCut(); a second call answers nothing.
std::optional<RecordedChunk> ChunkRecorder::stop() {
    ++loopId_;
    if (!recorder_) return std::nullopt;
    recorder_->stop();
    recorder_.reset();
    return current_;
}

void ChunkRecorder::reset() {
    // The answer is dropped on purpose: the file stays on disk, but the chunk is announced to
    // nobody.
    stop();
    nextSeq_ = 0;
    current_ = {};
}

std::optional<float> ChunkRecorder::averagePower() {
    if (!recorder_ || !recorder_->isRecording()) return std::nullopt;
    recorder_->updateMeters();
    return recorder_->averagePower();
}
