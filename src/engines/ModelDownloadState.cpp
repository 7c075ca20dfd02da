/*
 * Holds the download state that an engine shows: progress, last error and whether the model is
 * installed. The setters signal only real changes, and each attempt's start, abandonment or
 * failure raises a counter that voids a delayed clearing of the progress.
 */
#include "engines/ModelDownloadState.h"

#include "core/Clock.h"

#include <QPointer>

using namespace std::chrono_literals;

void ModelDownloadState::setDownloadProgress(std::optional<double> value) {
    if (value == downloadProgress_) return;
    downloadProgress_ = value;
    emit downloadProgressChanged();
}

void ModelDownloadState::raiseDownloadProgress(double value) {
    // Never moves backwards: at 0.4, a report of 0.3 is ignored. Without a progress value nothing
    // happens, so a late report can't revive an abandoned attempt.
    if (downloadProgress_ && *downloadProgress_ < value) setDownloadProgress(value);
}

void ModelDownloadState::setLastError(const QString& value) {
    if (value == lastError_) return;
    lastError_ = value;
    emit lastErrorChanged();
}

void ModelDownloadState::setModelInstalled(bool value) {
    if (value == isModelInstalled_) return;
    isModelInstalled_ = value;
    emit isModelInstalledChanged();
}

void ModelDownloadState::beginAttempt() {
    ++attempt_;
    setLastError({});
    setDownloadProgress(0.0);
}

void ModelDownloadState::abandonAttempt() {
    ++attempt_;
    setDownloadProgress(std::nullopt);
}

void ModelDownloadState::failAttempt(const QString& message) {
    ++attempt_;
    setDownloadProgress(std::nullopt);
    setLastError(message);
}

void ModelDownloadState::clearProgressLater() { clearAfterPause(attempt_); }

QCoro::Task<void> ModelDownloadState::clearAfterPause(quint64 attempt) {
    QPointer<ModelDownloadState> self(this);
    auto sleeping = Clock::shared().sleep(1500ms);
    co_await std::move(sleeping);
    // The object may be gone after the pause, so self is tested first. A changed number or a
    // running attempt means the progress now belongs to someone else.
    if (!self || attempt != attempt_ || attemptRunning()) co_return;
    setDownloadProgress(std::nullopt);
}
