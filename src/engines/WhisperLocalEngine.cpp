/*
 * Downloads, tracks and deletes one whisper.cpp model file, and hands transcriptions to
 * WhisperBridge. installModel() starts download_, whose signals come back to progressUpdate(),
 * onSucceeded() and onFailed(), which turn them into property changes. "Installed" follows the
 * file at modelPath(), and the context held by the bridge is dropped when that file is replaced or
 * deleted.
 */
#include "engines/WhisperLocalEngine.h"

#include "services/SussoStorage.h"
#include "engines/ServiceEndpoints.h"
#include "engines/WhisperBridge.h"

#include <QFile>
#include <QFileInfo>

WhisperLocalEngine& WhisperLocalEngine::shared() {
    static WhisperLocalEngine* engine = new WhisperLocalEngine();
    return *engine;
}

WhisperLocalEngine::WhisperLocalEngine() {
    setModelInstalled(QFileInfo::exists(modelPath()));
    ModelFileDownload::sweepPartials(QFileInfo(modelPath()).absolutePath());
    connect(&download_, &ModelFileDownload::progress, this, &WhisperLocalEngine::progressUpdate);
    connect(&download_, &ModelFileDownload::succeeded, this, &WhisperLocalEngine::onSucceeded);
    connect(&download_, &ModelFileDownload::failed, this, &WhisperLocalEngine::onFailed);
}

QString WhisperLocalEngine::modelPath() const {
    return SussoStorage::subdirectory(QString::fromLatin1(SussoStorage::whisperModelsFolder)) + u'/' + modelFilename;
}

QUrl WhisperLocalEngine::downloadURL() const {
    return ServiceEndpoints::join(ServiceEndpoints::modelHubBase(), QStringLiteral("/whisper.cpp/resolve/main/") + modelFilename);
}

void WhisperLocalEngine::refreshInstalled() { setModelInstalled(QFileInfo::exists(modelPath())); }

QCoro::Task<Result<QString>> WhisperLocalEngine::transcribe(QString filePath, QString languageCode) {
    const QString model = modelPath();
    // Looks at the disk rather than the installed flag, so a file removed from outside gives this
    // error instead of reaching the bridge.
    if (!QFileInfo::exists(model))
        co_return std::unexpected(Error{QStringLiteral("Susso.Whisper"), -101,
                                        QStringLiteral("Whisper small.en isn't downloaded yet. Settings → Transcription → Download.")});
    auto transcribing = WhisperBridge::shared().transcribe(filePath, model, languageCode);
    co_return co_await std::move(transcribing);
}

void WhisperLocalEngine::installModel() {
    if (download_.isRunning()) return;
    beginAttempt();
    setBytesReceived(0);
    // progressUpdate() only ever raises the expected size, so a larger total left from an earlier
    // attempt would stick if it weren't zeroed here.
    setBytesExpected(0);
    // The download lands beside the model, so that moving it into place is one rename.
    if (download_.start({downloadURL(), modelPath(), expectedSHA1_, stallTimeout_})) emit isDownloadingChanged();
}

void WhisperLocalEngine::progressUpdate(qint64 written, qint64 expected) {
    setBytesReceived(written);
    // The maximum keeps a known total when a later report has none: 1000 followed by -1 stays
    // 1000.
    setBytesExpected(std::max(bytesExpected_, expected));
    // With a known size, 250 of 1000 bytes gives 0.25. Without one the bar stops at 0.99, so it
    // can't look finished before onSucceeded() sets 1.0.
    if (expected > 0)
        setDownloadProgress(double(written) / double(expected));
    else
        setDownloadProgress(downloadProgress() ? std::min(*downloadProgress() + 0.001, 0.99) : 0.001);
}

void WhisperLocalEngine::onSucceeded() {
    // Dropped before the model is announced as installed, so a listener that transcribes at once
    // doesn't get a context loaded from an earlier file.
    WhisperBridge::shared().dropContext();
    setModelInstalled(true);
    setDownloadProgress(1.0);
    emit isDownloadingChanged();
    clearProgressLater();
}

void WhisperLocalEngine::onFailed(const QString& message) {
    setLastError(message);
    emit isDownloadingChanged();
    clearProgressLater();
}

void WhisperLocalEngine::cancelDownload() {
    // Has to be read before abort(), since afterwards it no longer tells whether there was a
    // download to cancel.
    const bool running = download_.isRunning();
    download_.abort();
    abandonAttempt();
    setBytesReceived(0);
    setBytesExpected(0);
    if (running) emit isDownloadingChanged();
}

void WhisperLocalEngine::deleteModel() {
    QFile::remove(modelPath());
    setModelInstalled(false);
    WhisperBridge::shared().dropContext();
}

void WhisperLocalEngine::setBytesReceived(qint64 value) {
    if (value == bytesReceived_) return;
    bytesReceived_ = value;
    emit bytesReceivedChanged();
}
void WhisperLocalEngine::setBytesExpected(qint64 value) {
    if (value == bytesExpected_) return;
    bytesExpected_ = value;
    emit bytesExpectedChanged();
}
