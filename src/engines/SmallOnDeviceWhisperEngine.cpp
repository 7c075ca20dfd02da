/*
 * Transcribes with a Whisper model stored on this computer and manages that model file:
 * downloading, cancelling, deleting and reporting progress. The file's presence on disk decides
 * whether transcription can start, while the installed flag and the progress values follow the
 * download's signals. Decoding is left to the shared WhisperCore, which must be told to forget the
 * model whenever its file is replaced or deleted.
 */
#include "engines/SmallOnDeviceWhisperEngine.h"

#include "engines/ServiceEndpoints.h"
#include "engines/Vocabulary.h"
#include "services/SussoStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>

namespace {

Error notDownloaded() {
    return Error{QStringLiteral("Susso.Whisper"), -101,
                 QCoreApplication::translate("SmallOnDeviceWhisperEngine", "Whisper small.en isn't downloaded yet. Settings → Transcription → Download.")};
}

}  // namespace

// The core is held by reference and must outlive this engine. The installed state comes from the
// disk, so a model downloaded in an earlier run is found at once.
SmallOnDeviceWhisperEngine::SmallOnDeviceWhisperEngine(WhisperCore& core) : core_(core) {
    setModelInstalled(QFileInfo::exists(modelPath()));
    // The sweep is given the model's own folder, since that is where downloads leave their partial
    // files.
    ModelFileDownload::sweepPartials(QFileInfo(modelPath()).absolutePath(), expectedSHA1_);
    connect(&download_, &ModelFileDownload::progress, this, &SmallOnDeviceWhisperEngine::progressUpdate);
    connect(&download_, &ModelFileDownload::succeeded, this, &SmallOnDeviceWhisperEngine::onSucceeded);
    connect(&download_, &ModelFileDownload::failed, this, &SmallOnDeviceWhisperEngine::onFailed);
}

QString SmallOnDeviceWhisperEngine::modelPath() const {
    return SussoStorage::subdirectory(QString::fromLatin1(SussoStorage::whisperModelsFolder)) + u'/' + modelFilename;
}

QUrl SmallOnDeviceWhisperEngine::downloadURL() const {
    return ServiceEndpoints::join(ServiceEndpoints::modelHubBase(), QStringLiteral("/whisper.cpp/resolve/main/") + modelFilename);
}

void SmallOnDeviceWhisperEngine::refreshInstalled() { setModelInstalled(QFileInfo::exists(modelPath())); }

QCoro::Task<Result<QString>> SmallOnDeviceWhisperEngine::transcribe(QString filePath, QString languageCode) {
    return transcribeAfter(std::move(filePath), std::move(languageCode), QString());
}

// The file is looked for on disk at every call, so a model removed by other means is noticed even
// while the installed flag still says otherwise.
QCoro::Task<Result<QString>> SmallOnDeviceWhisperEngine::transcribeAfter(QString filePath, QString languageCode, QString earlierWords) {
    const QString model = modelPath();
    if (!QFileInfo::exists(model)) co_return std::unexpected(notDownloaded());
    WhisperDecoding decoding;
    if (isGivenLanguage(languageCode)) decoding.language = languageCode;
    // The expected words and the words that came before go into one prompt, so a later chunk is
    // decoded with the context of the earlier one.
    decoding.prompt = Vocabulary::prompt(Vocabulary::words(), earlierWords);
    auto transcribing = core_.transcribe(model, policy, filePath, decoding);
    // The wait can be long enough for deleteModel to run meanwhile. A cancelled request is
    // therefore reported as a missing model.
    auto text = co_await std::move(transcribing);
    // Deleted while the request waited its turn.
    if (!text && WhisperCore::isCancellation(text.error())) co_return std::unexpected(notDownloaded());
    co_return text;
}

void SmallOnDeviceWhisperEngine::prewarm() {
    if (isModelInstalled()) core_.prewarm(modelPath(), policy);
}

void SmallOnDeviceWhisperEngine::installModel() {
    // A second request during a download changes nothing; the counters below would otherwise drop
    // to zero in the middle of it.
    if (download_.isRunning()) return;
    beginAttempt();
    setBytesReceived(0);
    setBytesExpected(0);
    // The download lands beside the model, so that moving it into place is one rename.
    if (download_.start({downloadURL(), modelPath(), expectedSHA1_, stallTimeout_})) emit isDownloadingChanged();
}

void SmallOnDeviceWhisperEngine::progressUpdate(qint64 written, qint64 expected) {
    setBytesReceived(written);
    // The larger total is kept, so a report with an unknown size doesn't wipe out one already
    // known.
    setBytesExpected(std::max(bytesExpected_, expected));
    if (expected > 0)
        setDownloadProgress(double(written) / double(expected));
    else
        setDownloadProgress(downloadProgress() ? std::min(*downloadProgress() + 0.001, 0.99) : 0.001);
}

void SmallOnDeviceWhisperEngine::onSucceeded() {
    // This comes before the installed flag is set, so whoever reacts to the flag doesn't meet the
    // old model in the core.
    core_.forget(modelPath());  // a model loaded from the old file gives way to the new one
    setModelInstalled(true);
    setDownloadProgress(1.0);
    emit isDownloadingChanged();
    clearProgressLater();
}

void SmallOnDeviceWhisperEngine::onFailed(const QString& message) {
    failAttempt(message);
    emit isDownloadingChanged();
}

void SmallOnDeviceWhisperEngine::cancelDownload() {
    // Read before the abort, which ends the download; afterwards there would be no telling whether
    // the downloading state has changed.
    const bool running = download_.isRunning();
    download_.abort();
    abandonAttempt();
    setBytesReceived(0);
    setBytesExpected(0);
    if (running) emit isDownloadingChanged();
}

// The file goes first, so a transcription that starts from here on finds no model and fails with
// the "isn't downloaded" error.
void SmallOnDeviceWhisperEngine::deleteModel() {
    QFile::remove(modelPath());
    setModelInstalled(false);
    core_.forget(modelPath());
}

void SmallOnDeviceWhisperEngine::setBytesReceived(qint64 value) {
    // An unchanged value emits nothing, so resetting a counter that is already zero doesn't wake
    // its listeners.
    if (value == bytesReceived_) return;
    bytesReceived_ = value;
    emit bytesReceivedChanged();
}
void SmallOnDeviceWhisperEngine::setBytesExpected(qint64 value) {
    if (value == bytesExpected_) return;
    bytesExpected_ = value;
    emit bytesExpectedChanged();
}
