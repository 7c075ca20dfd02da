/*
 * Keeps one downloadable speech model on disk and answers transcription requests with it, while
 * the WhisperCore it is given does the loading, unloading, warm-up and runs. A download ends in
 * the install or the failure handler, and the installed folder is held in a member and in
 * Settings, so the next start finds it again. Each pre-warm or transcription passes the core the
 * model's path and the policy in force at that moment, so a changed setting counts from the next
 * call. Replacing or deleting the file goes with telling the core to forget that path.
 */
#include "engines/LargeOnDeviceWhisperEngine.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "engines/ServiceEndpoints.h"
#include "engines/Vocabulary.h"
#include "engines/TranscriptionSettings.h"
#include "services/SussoStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QCoreApplication>

namespace {

// Also the answer for a load that the core cancelled, so the caller hears of a missing model and
// not of a cancellation.
Error notDownloaded() {
    return Error{LargeOnDeviceWhisperEngine::errorDomain, -201,
                 QCoreApplication::translate("LargeOnDeviceWhisperEngine", "Whisper large-v3-turbo isn't downloaded yet. Settings → Transcription → Download.")};
}

// The core refuses any other model file before whisper.cpp reads it.
Result<void> acceptsLargeV3(const WhisperModelCheck::Shape& shape, const QString& path) {
    if (shape.isLargeV3Family()) return {};
    return std::unexpected(Error{LargeOnDeviceWhisperEngine::errorDomain, -203,
                                 QCoreApplication::translate("LargeOnDeviceWhisperEngine", "The file at %1 isn't a Whisper large-v3 model. Delete the model "
                                                "and download it again.")
                                     .arg(path)});
}

// The engine's decoding: no timestamp tokens, whisper.cpp's temperature fallbacks. The warm-up
// forces English and keeps blank answers, and since whisper.cpp pads every window to 30 s, which
// would make the half-second warm-up cost as much as a real transcription, an encoder context
// of 1.3 s runs the whole graph on what the clip holds.
WhisperDecoding decoding(const std::optional<QString>& language) {
    WhisperDecoding d;
    // No code, which asks for detection, is passed on as an empty string.
    d.language = language.value_or(QString());
    d.timestamps = false;
    return d;
}

WhisperDecoding warmUpDecoding() {
    WhisperDecoding d = decoding(QStringLiteral("en"));
    d.suppressBlank = false;
    // Whisper's encoder has 1500 positions for 30 s, 20 ms each, so 64 of them span 1.28 s and
    // leave room for the half-second clip.
    d.audioContext = 64;
    return d;
}

// The two policies differ only in these arguments: nullopt where the model is not to be unloaded
// for idleness, 0 where it is not to be reloaded after a number of runs. The delay, the warm-up
// and the file check are the same for both.
WhisperCore::Policy keptBy(std::optional<std::chrono::seconds> unloadAfterIdle, int reloadAfterRuns) {
    WhisperCore::Policy policy;
    policy.unloadAfterIdle = unloadAfterIdle;
    policy.reloadAfterRuns = reloadAfterRuns;
    policy.reloadDelay = LargeOnDeviceWhisperEngine::recycleDelay;
    policy.warmUp = warmUpDecoding();
    policy.accepts = acceptsLargeV3;
    return policy;
}

}  // namespace

// Both policies last as long as the program, so policy() can return a reference to either.
const WhisperCore::Policy LargeOnDeviceWhisperEngine::residentPolicy = keptBy(std::nullopt, recycleAfter);
const WhisperCore::Policy LargeOnDeviceWhisperEngine::evictedAfterIdlePolicy = keptBy(idleEviction, 0);

const WhisperCore::Policy& LargeOnDeviceWhisperEngine::policy() {
    return keepResident() ? residentPolicy : evictedAfterIdlePolicy;
}

// Only a reference to the core is kept, so the core has to outlive the engine.
LargeOnDeviceWhisperEngine::LargeOnDeviceWhisperEngine(WhisperCore& core) : core_(core) {
    connect(&download_, &ModelFileDownload::progress, this, &LargeOnDeviceWhisperEngine::onDownloadProgress);
    connect(&download_, &ModelFileDownload::succeeded, this, &LargeOnDeviceWhisperEngine::finishInstall);
    connect(&download_, &ModelFileDownload::failed, this, &LargeOnDeviceWhisperEngine::failInstall);
    // The core's signals name a model by its path, and those for another file are ignored. The
    // comparison uses modelPath() as it stands when the signal arrives, not as it was when the
    // load began.
    connect(&core_, &WhisperCore::warmedUp, this, [this](const QString& path) {
        if (path == modelPath()) emit warmedUp();
    });
    connect(&core_, &WhisperCore::preloadFailed, this, [this](const QString& path, const Error& error) {
        if (path == modelPath()) setLastError(QStringLiteral("Model preload failed: ") + error.message);
    });
    // This runs with the published checksum, since setExpectedSHA1 can only be called once the
    // engine exists.
    ModelFileDownload::sweepPartials(baseFolder() + u'/' + variantFolder, expectedSHA1_);
    refreshInstalled();
}

QString LargeOnDeviceWhisperEngine::baseFolder() const {
    return SussoStorage::subdirectory(QString::fromLatin1(SussoStorage::largeWhisperModelsFolder));
}

// While nothing is installed this names the place a download would go to. The path is therefore
// never empty and does not prove that the file exists.
QString LargeOnDeviceWhisperEngine::modelPath() const {
    const QString folder = modelFolderPath_.isEmpty() ? baseFolder() + u'/' + variantFolder : modelFolderPath_;
    return folder + u'/' + modelFilename;
}

QUrl LargeOnDeviceWhisperEngine::downloadURL() const {
    return ServiceEndpoints::join(ServiceEndpoints::modelHubBase(), QStringLiteral("/whisper.cpp/resolve/main/") + modelFilename);
}

// A stored folder counts only while the model file is in it. A setting whose file has gone is left
// as it is, so the model is found again if the file returns before the next call.
void LargeOnDeviceWhisperEngine::refreshInstalled() {
    const QString stored = Settings::stringValue(QString::fromLatin1(folderKey));
    const bool present = !stored.isEmpty() && QFileInfo::exists(stored + u'/' + modelFilename);
    modelFolderPath_ = present ? stored : QString();
    setModelInstalled(present);
}

// "pt-BR" splits into "pt" and "BR" and gives "pt"; "yue" has three letters and gives nullopt.
// Only the length is checked, not whether the two letters name a language.
std::optional<QString> LargeOnDeviceWhisperEngine::normalizedLang(const QString& code) {
    const QStringList pieces = code.split(u'-', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    const QString first = pieces.first().toLower();
    if (first.size() != 2) return std::nullopt;
    return first;
}

bool LargeOnDeviceWhisperEngine::keepResident() { return Settings::boolValue(QString::fromLatin1(keepResidentKey), true); }

// Download and install.

void LargeOnDeviceWhisperEngine::installModel() {
    // This has to come before beginAttempt(), or a second click would start a new attempt over the
    // one still running.
    if (download_.isRunning()) return;
    beginAttempt();
    const QString folder = baseFolder() + u'/' + variantFolder;
    QDir().mkpath(folder);
    // Nobody but the owner may list, enter or change the folder. This is applied on each install,
    // also to a folder that was already there.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The target must be modelFilename inside this folder, because finishInstall records the
    // folder and refreshInstalled looks for that name in it.
    ModelFileDownload::Request request{downloadURL(), folder + u'/' + modelFilename, expectedSHA1_, stallTimeout_,
                                       std::chrono::hours(4)};
    if (download_.start(request)) emit isDownloadingChanged();
}

void LargeOnDeviceWhisperEngine::onDownloadProgress(qint64 written, qint64 expected) {
    // Short of the end until the file is checked and in place; without a size from the
    // server, the bytes so far against the file's usual size.
    const double fraction = expected > 0 ? 0.99 * double(written) / double(expected)
                                         : std::min(double(written) / double(expectedModelBytes), 0.99);
    // Half of an announced size gives 0.495. With no size announced, 287,000,000 bytes give 0.5,
    // and a file larger than expected stays at 0.99. The last step to 1.0 is left to
    // finishInstall.
    raiseDownloadProgress(fraction);
}

void LargeOnDeviceWhisperEngine::finishInstall() {
    const QString folder = baseFolder() + u'/' + variantFolder;
    // Set before forget() is called, since modelPath() is built from it.
    modelFolderPath_ = folder;
    Settings::setValue(QString::fromLatin1(folderKey), folder);
    core_.forget(modelPath());  // a model loaded from the old file gives way to the new one
    setModelInstalled(true);
    setDownloadProgress(1.0);
    emit isDownloadingChanged();
    clearProgressLater();
}

void LargeOnDeviceWhisperEngine::failInstall(const QString& message) {
    failAttempt(message);
    emit isDownloadingChanged();
}

void LargeOnDeviceWhisperEngine::cancelDownload() {
    // Read before abort() ends the download, so that the signal goes out only if one was under
    // way.
    const bool running = download_.isRunning();
    download_.abort();
    abandonAttempt();
    if (running) emit isDownloadingChanged();
}

void LargeOnDeviceWhisperEngine::deleteModel() {
    // This must come before modelFolderPath_ is cleared: modelPath() would then name the default
    // folder, which need not be the one the model was loaded from.
    core_.forget(modelPath());
    // Only the model's own folder goes; the base folder and anything else in it stay.
    if (!modelFolderPath_.isEmpty()) QDir(modelFolderPath_).removeRecursively();
    modelFolderPath_.clear();
    Settings::remove(QString::fromLatin1(folderKey));
    setModelInstalled(false);
}

// Loading and transcribing.

void LargeOnDeviceWhisperEngine::prewarm() {
    if (isModelInstalled()) core_.prewarm(modelPath(), policy());
}

void LargeOnDeviceWhisperEngine::prewarmAtLaunchIfDefault() {
    if (!keepResident() || TranscriptionSettings::defaultEngine() != TranscriptionEngineKind::whisperLarge) return;
    prewarm();
    launchRetryJob();
}

QCoro::Task<void> LargeOnDeviceWhisperEngine::launchRetryJob() {
    QPointer<LargeOnDeviceWhisperEngine> self(this);
    auto sleeping = Clock::shared().sleep(launchRetry);
    co_await std::move(sleeping);
    if (!self) co_return;
    // The user may have changed either setting during the wait, so both are read again.
    if (keepResident() && TranscriptionSettings::defaultEngine() == TranscriptionEngineKind::whisperLarge) prewarm();
}

QCoro::Task<Result<QString>> LargeOnDeviceWhisperEngine::transcribe(QString filePath, QString languageCode) {
    return transcribeAfter(std::move(filePath), std::move(languageCode), QString());
}

QCoro::Task<Result<QString>> LargeOnDeviceWhisperEngine::transcribeAfter(QString filePath, QString languageCode, QString earlierWords) {
    const QString path = modelPath();
    // The folder is tested as well as the file, because modelPath() gives a path even when no
    // install is recorded.
    if (modelFolderPath_.isEmpty() || !QFileInfo::exists(path)) co_return std::unexpected(notDownloaded());
    WhisperDecoding asked = decoding(normalizedLang(languageCode));
    asked.prompt = Vocabulary::prompt(Vocabulary::words(), earlierWords);
    auto transcribing = core_.transcribe(path, policy(), filePath, asked);
    auto text = co_await std::move(transcribing);
    // A load cancelled because the model was deleted meanwhile.
    if (!text && WhisperCore::isCancellation(text.error())) co_return std::unexpected(notDownloaded());
    co_return text;
}
