#include "dictation/HoldTake.h"

#include "services/SussoStorage.h"

#include <QFile>

Result<std::unique_ptr<HoldTake>> HoldTake::start(platform::AudioCapture& capture, const QString& tag,
                                                  const Error& notStarted, bool metering) {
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
    return take;
}

HoldTake::~HoldTake() {
    if (recorder_) recorder_->stop();
}

double HoldTake::elapsed() const { return std::chrono::duration<double>(Clock::shared().now() - started_).count(); }

void HoldTake::stop() {
    if (recorder_) recorder_->stop();
}

void HoldTake::discard() {
    stop();
    QFile::remove(path_);
}
