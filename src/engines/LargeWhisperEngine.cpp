/*
 * Downloads a Whisper model, loads it into whisper.cpp and turns audio files into text with it.
 * One loaded context is shared by the calls, and one load in progress by those who need the model
 * meanwhile. The blocking work runs on pool threads, while the engine's own state changes without
 * locks between awaits, so calls must stay on the engine's thread. Transcriptions and warm-ups go
 * through one serializer. The timers that unload or reload the model carry a generation number and
 * do nothing if a newer one has been given out by the time they wake.
 */
#include "engines/LargeWhisperEngine.h"

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "engines/AudioPCMDecoder.h"
#include "engines/ServiceEndpoints.h"
#include "engines/TranscriptionSettings.h"
#include "engines/WhisperModelCheck.h"
#include "services/SussoStorage.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <numbers>
#include <whisper.h>

// A load in progress, shared by everyone who needs the model meanwhile.
struct LargeWhisperEngine::Load {
    SerialQueueTurn turn;  // announces the end of the load
    // To be read only once the turn is done: runLoad fills it in just before it calls finish().
    Result<Pipe> result;
    // A load on a worker thread cannot be stopped halfway, so deleteModel sets this and runLoad
    // discards what the worker brings back.
    bool cancelled = false;
};

namespace {

// Marks a load given up because of deleteModel. prewarmJob drops this error and transcribeOnMain
// replaces it with notDownloaded().
constexpr int cancelledCode = -299;

Error notDownloaded() {
    return Error{LargeWhisperEngine::errorDomain, -201,
                 QStringLiteral("Whisper large-v3-turbo isn't downloaded yet. Settings → Transcription → Download.")};
}

Error cancelled() { return Error{LargeWhisperEngine::errorDomain, cancelledCode, QStringLiteral("The model load was cancelled.")}; }

// The domain is compared too, since a code has a meaning only within its domain.
bool isCancellation(const Error& error) { return error.domain == LargeWhisperEngine::errorDomain && error.code == cancelledCode; }

// Blocking: the structure walk, the family, then whisper.cpp's own load.
Result<std::shared_ptr<WhisperBridge::Context>> loadModel(const QString& path) {
    auto shape = WhisperModelCheck::inspect(path);
    if (!shape) return std::unexpected(shape.error());
    if (!shape->isLargeV3Family())
        return std::unexpected(Error{LargeWhisperEngine::errorDomain, -203,
                                     QStringLiteral("The file at %1 isn't a Whisper large-v3 model. Delete the model "
                                                    "and download it again.")
                                         .arg(path)});
    return WhisperBridge::loadContext(path);
}

// Blocking: decodes the file and runs the model over it with the engine's decoding options.
// The warm-up forces English and keeps blank answers.
Result<QString> inferFile(WhisperBridge::Context& context, const QString& path, const std::optional<QString>& language,
                          bool warmUp) {
    // Whisper models take mono samples at 16 kHz.
    auto samples = AudioPCMDecoder::monoFloat(path, 16000.0);
    if (!samples) return std::unexpected(samples.error());
    // A file without samples is treated as silence: empty text, no error, and the model is not
    // run.
    if (samples->empty()) return QString();

    whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    params.print_progress = false;
    params.print_realtime = false;
    params.print_special = false;
    params.print_timestamps = false;
    params.translate = false;
    params.no_timestamps = true;
    params.token_timestamps = false;
    params.no_context = true;                // no prompt carried between windows
    params.temperature = 0.0f;
    params.temperature_inc = 0.2f;           // five fallbacks: 0.2 … 1.0
    params.greedy.best_of = 5;               // candidates per fallback
    // A window whose tokens have too little entropy, as when the text repeats itself, or too low
    // an average log probability is decoded again at the next temperature.
    params.entropy_thold = 2.4f;             // whisper.cpp's stand-in for the compression-ratio check
    params.logprob_thold = -1.0f;
    params.no_speech_thold = 0.6f;
    params.suppress_blank = !warmUp;
    // whisper.cpp pads every window to 30 s, which would make the half-second warm-up cost as
    // much as a real transcription; an encoder context of 1.3 s runs the whole graph on what
    // the clip holds.
    if (warmUp) params.audio_ctx = 64;
    // params.language is a bare pointer into this array, so the array must be a named local that
    // lives until runFull returns.
    const QByteArray code = (warmUp ? std::optional<QString>(QStringLiteral("en")) : language).value_or(QString()).toUtf8();
    // normalizedLang checks only the length, so a code such as "xx" gets this far. whisper.cpp
    // gives it a negative id, and it falls back to detection just as an empty code does.
    params.language = !code.isEmpty() && whisper_lang_id(code.constData()) >= 0 ? code.constData() : "auto";
    return WhisperBridge::runFull(context, params, *samples);
}

}  // namespace

LargeWhisperEngine& LargeWhisperEngine::shared() {
    // Created on the first call and never deleted. The thread that makes this call is the one the
    // object belongs to, which decides where its slots run.
    static LargeWhisperEngine* engine = new LargeWhisperEngine();
    return *engine;
}

LargeWhisperEngine::LargeWhisperEngine() {
    connect(&download_, &ModelFileDownload::progress, this, &LargeWhisperEngine::onDownloadProgress);
    connect(&download_, &ModelFileDownload::succeeded, this, &LargeWhisperEngine::finishInstall);
    connect(&download_, &ModelFileDownload::failed, this, &LargeWhisperEngine::failInstall);
    ModelFileDownload::sweepPartials(baseFolder() + u'/' + variantFolder);
    refreshInstalled();
}

QString LargeWhisperEngine::baseFolder() const {
    return SussoStorage::subdirectory(QString::fromLatin1(SussoStorage::largeWhisperModelsFolder));
}

// Names the download target while nothing is installed, which is why ensurePipe tests the folder
// and the file before it loads.
QString LargeWhisperEngine::modelPath() const {
    const QString folder = modelFolderPath_.isEmpty() ? baseFolder() + u'/' + variantFolder : modelFolderPath_;
    return folder + u'/' + modelFilename;
}

QUrl LargeWhisperEngine::downloadURL() const {
    return ServiceEndpoints::join(ServiceEndpoints::modelHubBase(), QStringLiteral("/whisper.cpp/resolve/main/") + modelFilename);
}

void LargeWhisperEngine::refreshInstalled() {
    const QString stored = Settings::stringValue(QString::fromLatin1(folderKey));
    // If the file has gone, the model counts as not installed, but the stored setting stays.
    const bool present = !stored.isEmpty() && QFileInfo::exists(stored + u'/' + modelFilename);
    modelFolderPath_ = present ? stored : QString();
    setModelInstalled(present);
}

std::optional<QString> LargeWhisperEngine::normalizedLang(const QString& code) {
    const QStringList pieces = code.split(u'-', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    const QString first = pieces.first().toLower();
    // "EN-us" has become "en" by now and passes; "auto" and "yue" are too long and give nullopt,
    // which inferFile turns into detection.
    if (first.size() != 2) return std::nullopt;
    return first;
}

bool LargeWhisperEngine::keepResident() { return Settings::boolValue(QString::fromLatin1(keepResidentKey), true); }

// Builds a WAV file in memory: half a second, 8000 samples at 16,000 Hz, of a quiet 220 Hz tone.
// The helpers below write at p and move it on, so the order of the calls is the layout of the
// file, and together they must fill exactly the bytes reserved.
QByteArray LargeWhisperEngine::warmupClip() {
    constexpr int samples = 8000;
    QByteArray wav(44 + 2 * samples, '\0');
    char* p = wav.data();
    // WAV numbers are stored low byte first, whatever the byte order of the machine.
    auto u32 = [&p](quint32 v) { qToLittleEndian(v, p); p += 4; };
    auto u16 = [&p](quint16 v) { qToLittleEndian(v, p); p += 2; };
    auto tag = [&p](const char* text) { std::memcpy(p, text, 4); p += 4; };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + 16,000 - 8 = 16,036. It is a fixed
    // number, so it has to change along with the sample count.
    u32(16036);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM; the 1 after it is the channel count.
    u16(1);
    u16(1);
    u32(16000);
    // Bytes per second: 16,000 samples of 2 bytes. Then come the bytes per frame and the bits per
    // sample.
    u32(32000);
    u16(2);
    u16(16);
    tag("data");
    u32(2 * samples);
    // The peak of 600 is about 2% of the 16-bit range. Negative values pass through qint16 first,
    // so that their two's complement bits reach the file.
    for (int i = 0; i < samples; ++i)
        u16(quint16(qint16(std::trunc(std::sin(i * 2.0 * std::numbers::pi * 220.0 / 16000.0) * 600.0))));
    return wav;
}

// Download and install.

void LargeWhisperEngine::installModel() {
    if (download_.isRunning()) return;
    beginAttempt();
    const QString folder = baseFolder() + u'/' + variantFolder;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ModelFileDownload::Request request{downloadURL(), folder + u'/' + modelFilename, expectedSHA1_, stallTimeout_,
                                       std::chrono::hours(4)};
    if (download_.start(request)) emit isDownloadingChanged();
}

void LargeWhisperEngine::onDownloadProgress(qint64 written, qint64 expected) {
    // Short of the end until the file is checked and in place; without a size from the
    // server, the bytes so far against the file's usual size.
    const double fraction = expected > 0 ? 0.99 * double(written) / double(expected)
                                         : std::min(double(written) / double(expectedModelBytes), 0.99);
    // 100 MB of an announced 400 MB give 0.2475.
    raiseDownloadProgress(fraction);
}

void LargeWhisperEngine::finishInstall() {
    const QString folder = baseFolder() + u'/' + variantFolder;
    modelFolderPath_ = folder;
    Settings::setValue(QString::fromLatin1(folderKey), folder);
    // A transcription already running holds its own reference to the old context and can finish
    // with it.
    setPipe(nullptr);  // a model loaded from the old file gives way to the new one at the next load
    setModelInstalled(true);
    setDownloadProgress(1.0);
    emit isDownloadingChanged();
    clearProgressLater();
}

void LargeWhisperEngine::failInstall(const QString& message) {
    setDownloadProgress(std::nullopt);
    setLastError(message);
    emit isDownloadingChanged();
}

void LargeWhisperEngine::cancelDownload() {
    // Asked before abort(), because afterwards there would be no telling whether a download had
    // been running.
    const bool running = download_.isRunning();
    download_.abort();
    abandonAttempt();
    if (running) emit isDownloadingChanged();
}

void LargeWhisperEngine::deleteModel() {
    setPipe(nullptr);
    if (load_) {
        // The worker reads on to the end regardless. Taking the load out of load_ right away lets
        // a later install start a load of its own instead of joining this one.
        load_->cancelled = true;
        setLoad(nullptr);
    }
    // Only the model's own folder goes; the base folder and anything else in it stay.
    if (!modelFolderPath_.isEmpty()) QDir(modelFolderPath_).removeRecursively();
    modelFolderPath_.clear();
    Settings::remove(QString::fromLatin1(folderKey));
    setModelInstalled(false);
}

// Loading.

QCoro::Task<Result<LargeWhisperEngine::Loaded>> LargeWhisperEngine::ensurePipe() {
    // Three cases follow: the model is loaded, a load is under way and is joined, or a new load is
    // started.
    if (pipe_) co_return Loaded{pipe_};
    std::shared_ptr<Load> load = load_;
    if (!load) {
        const QString path = modelPath();
        if (modelFolderPath_.isEmpty() || !QFileInfo::exists(path)) co_return std::unexpected(notDownloaded());
        load = std::make_shared<Load>();
        // Stored before runLoad starts, so that callers arriving during the load find it and
        // runLoad can recognise it as its own at the end.
        setLoad(load);
        runLoad(load, path);
    }
    // A load that has already finished sends no second signal, so waiting for one would never end.
    if (!load->turn.done) {
        auto finishing = qCoro(&load->turn, &SerialQueueTurn::finished);
        co_await std::move(finishing);
    }
    // Taken from the load and not from pipe_, which may have been cleared or replaced before this
    // caller resumes.
    if (!load->result) co_return std::unexpected(load->result.error());
    co_return Loaded{*load->result};
}

QCoro::Task<void> LargeWhisperEngine::runLoad(std::shared_ptr<Load> load, QString path) {
    QPointer<LargeWhisperEngine> self(this);
    // The worker gets a copy of the path and touches no member of the engine.
    QFuture<Result<Pipe>> loading = QtConcurrent::run([path] { return loadModel(path); });
    auto result = co_await loading;
    if (!self) co_return;
    if (load->cancelled) {
        load->result = std::unexpected(cancelled());
    } else {
        load->result = result;
        if (result) {
            setPipe(*result);
            // The count towards the next reload starts afresh with each newly loaded model.
            transcribesSinceLoad_ = 0;
            ++completedLoads_;
        }
    }
    // After deleteModel a newer load may stand here, and this older one must not clear it.
    if (load_ == load) setLoad(nullptr);
    // This comes last, so that waiting callers find the result, pipe_ and load_ already settled.
    load->turn.finish();
}

void LargeWhisperEngine::prewarm() {
    if (!isModelInstalled() || pipe_ || load_) return;
    prewarmJob();
}

QCoro::Task<void> LargeWhisperEngine::prewarmJob() {
    QPointer<LargeWhisperEngine> self(this);
    auto getting = ensurePipe();
    auto pipe = co_await std::move(getting);
    if (!self) co_return;
    if (pipe) {
        auto warming = warmGraph(pipe->pipe);
        co_await std::move(warming);
        if (!self) co_return;
    } else if (!isCancellation(pipe.error())) {
        setLastError(QStringLiteral("Model preload failed: ") + pipe.error().message);
    }
    // Reached after a failure too. For a model that was loaded ahead and then never used, this is
    // what starts the idle clock.
    scheduleIdleEviction();
}

QCoro::Task<void> LargeWhisperEngine::warmGraph(Pipe pipe) {
    const QString clip = SussoStorage::tempRecordingURL(QStringLiteral("warmup"));
    // If the clip cannot be written, the warm-up is skipped and warmedUp is not emitted.
    if (!writeFileAtomically(clip, warmupClip())) co_return;
    // Queued with the transcriptions, so that the warm-up does not use the context while one of
    // them is running.
    auto queued = inferenceSerializer_.run([pipe, clip]() -> QCoro::Task<Result<QString>> {
        QFuture<Result<QString>> running = QtConcurrent::run([pipe, clip] { return inferFile(*pipe, clip, std::nullopt, true); });
        co_return co_await running;
    });
    co_await std::move(queued);  // the answer and any failure are of no interest
    // Removed only after the queued run has ended, since the worker reads the clip from disk.
    QFile::remove(clip);
    emit warmedUp();
}

void LargeWhisperEngine::prewarmAtLaunchIfDefault() {
    if (!keepResident() || TranscriptionSettings::defaultEngine() != TranscriptionEngineKind::whisperLarge) return;
    prewarm();
    launchRetryJob();
}

QCoro::Task<void> LargeWhisperEngine::launchRetryJob() {
    QPointer<LargeWhisperEngine> self(this);
    auto sleeping = Clock::shared().sleep(launchRetry);
    co_await std::move(sleeping);
    if (!self) co_return;
    // The settings may have changed during the wait. If the first load succeeded or is still
    // going, prewarm() returns at once, so this second call matters after one that failed.
    if (keepResident() && TranscriptionSettings::defaultEngine() == TranscriptionEngineKind::whisperLarge) prewarm();
}

// Transcribing.

QCoro::Task<Result<QString>> LargeWhisperEngine::transcribe(QString filePath, QString languageCode) {
    // The whole job is queued, including a load it may need, so the next request does not begin
    // before this one has its answer.
    auto queued = inferenceSerializer_.run([this, filePath, languageCode] { return transcribeOnMain(filePath, languageCode); });
    co_return co_await std::move(queued);
}

QCoro::Task<Result<QString>> LargeWhisperEngine::transcribeOnMain(QString filePath, QString languageCode) {
    QPointer<LargeWhisperEngine> self(this);
    // Counted before the first await, so that an unload or reload timer waking during the load or
    // the run sees the model in use.
    ++activeTranscribes_;
    ++recycleGeneration_;  // a pending reload waits for the end of the run
    // Lets scheduleRecycleIfNeeded plan the reload again once this run is over.
    recyclePending_ = false;

    Result<QString> text;
    auto getting = ensurePipe();
    auto pipe = co_await std::move(getting);
    if (!pipe) {
        // A load cancelled because the model was deleted meanwhile.
        text = std::unexpected(isCancellation(pipe.error()) ? notDownloaded() : pipe.error());
    } else {
        // This reference keeps the context alive for the worker even if deleteModel or a new
        // install clears pipe_ meanwhile.
        Pipe context = pipe->pipe;
        const auto language = normalizedLang(languageCode);
        QFuture<Result<QString>> running =
            QtConcurrent::run([context, filePath, language] { return inferFile(*context, filePath, language, false); });
        text = co_await running;
    }
    // The counters are gone with the engine, but the text is a local and can still be returned.
    if (!self) co_return text;
    --activeTranscribes_;
    ++transcribesSinceLoad_;
    scheduleIdleEviction();
    scheduleRecycleIfNeeded();
    co_return text;
}

// Unloading and reloading.

void LargeWhisperEngine::scheduleIdleEviction() {
    // The new number makes earlier timers stale, so the idle time counts from the latest use. It
    // is raised for a resident model too, so a timer started before the user changed the setting
    // comes to nothing.
    const quint64 generation = ++evictionGeneration_;
    if (keepResident()) return;  // the model stays in memory
    idleEvictionJob(generation);
}

QCoro::Task<void> LargeWhisperEngine::idleEvictionJob(quint64 generation) {
    QPointer<LargeWhisperEngine> self(this);
    auto sleeping = Clock::shared().sleep(idleEviction);
    co_await std::move(sleeping);
    if (!self || generation != evictionGeneration_) co_return;
    // Nothing is lost by skipping the unload here: a run or a pre-warm in progress schedules a new
    // eviction when it ends.
    if (activeTranscribes_ == 0 && !load_) setPipe(nullptr);
}

void LargeWhisperEngine::scheduleRecycleIfNeeded() {
    if (!keepResident() || transcribesSinceLoad_ < recycleAfter || recyclePending_) return;
    recyclePending_ = true;
    // The job carries the raised number; the next transcription raises it again and so calls the
    // job off.
    recycleJob(++recycleGeneration_);
}

QCoro::Task<void> LargeWhisperEngine::recycleJob(quint64 generation) {
    QPointer<LargeWhisperEngine> self(this);
    auto sleeping = Clock::shared().sleep(recycleDelay);
    co_await std::move(sleeping);
    // If a transcription began during the delay, the job stops here. That run plans the reload
    // anew at its end, as the count is still at or above the limit.
    if (!self || generation != recycleGeneration_) co_return;
    recyclePending_ = false;
    if (activeTranscribes_ == 0 && !load_ && pipe_) {
        // Cleared before prewarm(), which does nothing while a model is held. It also lets the old
        // copy go before the new one is read, so the two need not be in memory together.
        setPipe(nullptr);
        // runLoad resets the count only on success, so without this a failed reload would leave
        // the old count standing.
        transcribesSinceLoad_ = 0;
        prewarm();
    }
}

void LargeWhisperEngine::setPipe(Pipe pipe) {
    if (pipe == pipe_) return;
    // Replacing one loaded model with another sends no signal, since the answer to whether one is
    // loaded stays the same.
    const bool was = pipe_ != nullptr;
    pipe_ = std::move(pipe);
    if (was != (pipe_ != nullptr)) emit isLoadedChanged();
}

void LargeWhisperEngine::setLoad(std::shared_ptr<Load> load) {
    if (load == load_) return;
    const bool was = load_ != nullptr;
    // Changed before the signal is sent, so that listeners who ask at once get the new state.
    load_ = std::move(load);
    if (was != (load_ != nullptr)) emit isLoadingChanged();
}
