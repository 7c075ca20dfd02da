#include "dictation/HoldTake.h"

#include "core/Log.h"
#include "platform/WavFileWriter.h"
#include "services/SoundCues.h"
#include "services/SussoStorage.h"

#include <QFile>
#include <cmath>
#include <limits>

namespace {

// What the microphone hears reaches the stream a little after it sounds (the sound server's
// fragments and latency): this much past the cue's end is still taken to be the cue.
constexpr std::int64_t cueEchoSamples = platform::AudioCapture::sampleRate * 120 / 1000;

// Plays the start cue and marks where the stream has surely left it behind. The take may be gone
// before the cue ends, so the mark is shared; the capture outlives every take.
QCoro::Task<void> soundStartCue(SoundCues& cues, platform::AudioCapture& capture,
                                std::shared_ptr<HoldTake::CueWindow> window) {
    auto playing = cues.play(SoundCues::Cue::start);
    co_await std::move(playing);
    if (window->takeStopped) co_return;
    const platform::AudioCapture::RecentSamples recent = capture.recentSamples(1);
    window->heardUntil = recent.position + std::int64_t(recent.samples.size()) + cueEchoSamples;
}

}  // namespace

Result<std::unique_ptr<HoldTake>> HoldTake::start(platform::AudioCapture& capture, const QString& tag,
                                                  const Error& notStarted, bool metering, SoundCues* cues) {
    std::unique_ptr<HoldTake> take(new HoldTake);
    take->path_ = SussoStorage::tempRecordingPath(tag);
    auto made = capture.makeRecorder(take->path_);
    if (!made) return std::unexpected(made.error());
    take->recorder_ = std::move(*made);
    take->recorder_->setMeteringEnabled(metering);
    if (!take->recorder_->record()) {
        take->discard();
        return std::unexpected(notStarted);
    }
    take->started_ = Clock::shared().now();
    if (cues && cues->audible()) {
        take->cue_ = std::make_shared<CueWindow>();
        take->cue_->heardUntil = std::numeric_limits<std::int64_t>::max();
        soundStartCue(*cues, capture, take->cue_);
    }
    return take;
}

HoldTake::~HoldTake() {
    if (recorder_) recorder_->stop();
}

double HoldTake::elapsed() const { return std::chrono::duration<double>(Clock::shared().now() - started_).count(); }

std::int64_t HoldTake::endPosition() const {
    return recorder_->startPosition() + std::llround(recorder_->currentTime() * platform::AudioCapture::sampleRate);
}

void HoldTake::stop() {
    if (!recorder_ || stopped_) return;
    stopped_ = true;
    recorder_->stop();
    silenceCue();
}

std::int64_t HoldTake::cueFrames() const {
    if (!cue_) return 0;
    const std::int64_t until = cue_->heardUntil;
    return until == std::numeric_limits<std::int64_t>::max() ? until : until - recorder_->startPosition();
}

void HoldTake::silenceCue() {
    if (!cue_) return;
    cue_->takeStopped = true;
    if (!platform::WavFileWriter::silenceStart(path_, cueFrames()))
        qCWarning(appLog) << "hold: the start cue could not be taken out of the take";
}

void HoldTake::discard() {
    if (recorder_) recorder_->stop();
    stopped_ = true;
    QFile::remove(path_);
}
