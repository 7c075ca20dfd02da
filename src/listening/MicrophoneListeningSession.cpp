#include "listening/MicrophoneListeningSession.h"

#include "core/BlockingPool.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "text/TextCleaner.h"
#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"
#include "listening/ListenMode.h"
#include "listening/LiveListenSession.h"
#include "platform/AudioCapture.h"
#include "platform/MicrophoneAccess.h"
#include "platform/Desktop.h"
#include "services/SussoStorage.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent>

using namespace std::chrono_literals;

namespace {

QString trimmed(const QString& text) { return text.trimmed(); }

// Two pieces of text joined by one space, or whichever is not empty.
QString joined(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + u' ' + b;
}

}  // namespace

MicrophoneListeningSession::Services MicrophoneListeningSession::defaultServices(const TranscriptionSettings& selection,
                                                   std::shared_ptr<platform::MicrophoneAccess> microphone) {
    Services services;
    services.requestMicPermission = [microphone]() -> QCoro::Task<bool> {
        // The sound server is asked off the main thread: it may take a moment to answer.
        QFuture<bool> asked = QtConcurrent::run(&blockingPool(), [microphone] {
            return microphone && microphone->isAuthorised();
        });
        const bool authorised = co_await asked;
        co_return authorised;
    };
    services.listeningEngine = [&selection] { return selection.resolve(TranscriptionContext::listen); };
    services.language = [] { return TranscriptionSettings::language(); };
    services.clean = [](QString raw) { return TextCleaner::clean(std::move(raw)); };
    services.chunkInterval = [&selection] { return ListenModes::chunkInterval(selection.engines().systemSpeech()); };
    services.chunkPath = [](int seq) { return SussoStorage::tempRecordingPath(QStringLiteral("listen-%1").arg(seq)); };
    services.listenMode = [&selection] { return ListenModes::effective(selection.engines().systemSpeech()); };
    services.chosenEngine = [] { return TranscriptionSettings::defaultEngine(); };
    services.engineOf = [&selection](TranscriptionEngineKind kind) { return selection.engines().engine(kind); };
    services.capturePath = [] { return SussoStorage::tempRecordingPath(QStringLiteral("live")); };
    services.prewarm = [](TranscriptionEngine& engine) { engine.prewarm(); };
    return services;
}

MicrophoneListeningSession::Services MicrophoneListeningSession::withDefaults(Services services, const TranscriptionSettings& selection,
                                                std::shared_ptr<platform::MicrophoneAccess> microphone) {
    const Services defaults = defaultServices(selection, std::move(microphone));
    auto fill = [](auto& service, const auto& fallback) {
        if (!service) service = fallback;
    };
    fill(services.requestMicPermission, defaults.requestMicPermission);
    fill(services.listeningEngine, defaults.listeningEngine);
    fill(services.language, defaults.language);
    fill(services.clean, defaults.clean);
    fill(services.chunkInterval, defaults.chunkInterval);
    fill(services.chunkPath, defaults.chunkPath);
    fill(services.listenMode, defaults.listenMode);
    fill(services.chosenEngine, defaults.chosenEngine);
    fill(services.engineOf, defaults.engineOf);
    fill(services.capturePath, defaults.capturePath);
    fill(services.prewarm, defaults.prewarm);
    return services;
}

MicrophoneListeningSession::MicrophoneListeningSession(const platform::Desktop& desktop, Services services, const TranscriptionSettings& selection,
                         QObject* parent)
    : ListeningSession(parent),
      services_(withDefaults(std::move(services), selection, desktop.microphone)),
      capture_(*desktop.capture),
      recognizer_(desktop.recognizer.get()) {
    connect(&level_, &LevelMeter::levelChanged, this, &MicrophoneListeningSession::currentAudioLevelChanged);
}

MicrophoneListeningSession::~MicrophoneListeningSession() {
    ++loopId_;
    if (recorder_) recorder_->stop();
    cancelLive();
}

QString MicrophoneListeningSession::stateName() const {
    switch (state_) {
    case State::idle: return QStringLiteral("idle");
    case State::recording: return QStringLiteral("recording");
    case State::transcribing: return QStringLiteral("transcribing");
    case State::error: return QStringLiteral("error");
    }
    return {};
}

QString MicrophoneListeningSession::lastEngineIdentifier() const {
    return lastEngineUsed_ ? EngineKind::identifier(*lastEngineUsed_) : QString();
}

QString MicrophoneListeningSession::lastEngineName() const {
    return lastEngineUsed_ ? EngineKind::displayName(*lastEngineUsed_) : QString();
}

QString MicrophoneListeningSession::copyableText() const {
    if (state_ == State::recording) return liveTranscript_;
    return lastTranscript_.isEmpty() ? liveTranscript_ : lastTranscript_;
}

// ---- Observable setters: an equal value announces nothing.

void MicrophoneListeningSession::setState(State state, QString errorText) {
    if (state != State::error) errorText.clear();
    if (state == state_ && errorText == errorText_) return;
    state_ = state;
    errorText_ = std::move(errorText);
    qCDebug(listenLog).noquote() << "session state:" << stateName();
    emit stateChanged();
    emit transcriptChanged();  // what can be copied depends on the state
}

void MicrophoneListeningSession::setLastChunkError(std::optional<QString> message) {
    if (message == lastChunkError_) return;
    lastChunkError_ = std::move(message);
    emit lastChunkErrorChanged();
}

void MicrophoneListeningSession::setLastEngineUsed(std::optional<TranscriptionEngineKind> kind) {
    if (kind == lastEngineUsed_) return;
    lastEngineUsed_ = kind;
    emit lastEngineUsedChanged();
}

void MicrophoneListeningSession::setSessionStart(QDateTime start) {
    if (start == sessionStart_) return;
    sessionStart_ = std::move(start);
    emit sessionStartChanged();
}

void MicrophoneListeningSession::setTexts(QString live, QString settled, QString latest) {
    if (live == liveTranscript_ && settled == settledTranscript_ && latest == latestChunk_) return;
    liveTranscript_ = std::move(live);
    settledTranscript_ = std::move(settled);
    latestChunk_ = std::move(latest);
    emit transcriptChanged();
}

void MicrophoneListeningSession::setLastTranscript(QString text) {
    if (text == lastTranscript_) return;
    lastTranscript_ = std::move(text);
    emit transcriptChanged();
}

void MicrophoneListeningSession::clearChunkError() { setLastChunkError(std::nullopt); }

// ---- Starting and stopping

void MicrophoneListeningSession::toggle() {
    if (state_ == State::recording) {
        stop();
        return;
    }
    if (state_ == State::transcribing || starting_) return;
    start();
}

QCoro::Task<void> MicrophoneListeningSession::start() {
    QPointer<MicrophoneListeningSession> self(this);
    // Two quick presses start one session: the second finds this one still asking.
    starting_ = true;
    const bool granted = co_await services_.requestMicPermission();
    if (!self) co_return;
    starting_ = false;
    if (!granted) {
        setState(State::error, micDenied);
        co_return;
    }
    if (state_ == State::recording) co_return;

    saveCurrentToHistoryIfNeeded();
    if (services_.listenMode() == ListenMode::live) {
        // A second press while the recogniser loads finds this one still starting.
        starting_ = true;
        auto living = startLive();
        co_await std::move(living);
        if (self) starting_ = false;
        co_return;
    }
    resetSessionState();
    setSessionStart(Clock::shared().wallNow());

    if (Result<void> started = startNewChunk(); !started) {
        setState(State::error, QStringLiteral("Recorder failed: ") + started.error().message);
        co_return;
    }
    setState(State::recording);
    scheduleChunkLoop();
    startLevelMonitoring();
    // The large engine loads while the first chunk records.
    if (TranscriptionEngine* engine = services_.listeningEngine()) services_.prewarm(*engine);
}

void MicrophoneListeningSession::resetSessionState() {
    cancelLive();
    if (isLive_) {
        isLive_ = false;
        emit isLiveChanged();
    }
    setLiveTexts({}, {});
    setTexts({}, {}, {});
    setLastTranscript({});
    ++sessionGen_;
    segments_.clear();
    nextSeq_ = currentSeq_ = pendingShips_ = 0;
    setSessionStart({});
    setLastChunkError(std::nullopt);
    savedToHistory_ = false;
    savedEntry_.reset();
    finishedDuration_ = 0;
    // Kept recordings of the session before stay on disk, offered again at the next start.
    if (!failedChunks_.isEmpty()) {
        failedChunks_.clear();
        emit failedChunksChanged();
    }
}

Result<void> MicrophoneListeningSession::startNewChunk() {
    const QString path = services_.chunkPath(nextSeq_);
    Result<std::unique_ptr<platform::AudioRecorder>> made = capture_.makeRecorder(path);
    if (!made) return std::unexpected(made.error());
    std::unique_ptr<platform::AudioRecorder> recorder = std::move(*made);
    recorder->setMeteringEnabled(true);
    if (!recorder->record()) {
        QFile::remove(path);
        return std::unexpected(Error{QStringLiteral("Susso"), -1, QStringLiteral("The microphone could not start.")});
    }
    recorder_ = std::move(recorder);
    currentPath_ = path;
    currentSeq_ = nextSeq_++;
    return {};
}

void MicrophoneListeningSession::scheduleChunkLoop() { chunkLoop(++loopId_); }

QCoro::Task<void> MicrophoneListeningSession::chunkLoop(quint64 loopId) {
    QPointer<MicrophoneListeningSession> self(this);
    Clock& clock = Clock::shared();
    while (self && loopId_ == loopId) {
        // Looked up before every wait, so a change of mode counts from the next chunk.
        const auto interval = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(services_.chunkInterval()));
        const Clock::TimePoint due = clock.now() + interval;
        // Waits in slices of at most a second, so a cancelled loop ends soon even in the
        // mode that waits until the stop.
        while (self && loopId_ == loopId && clock.now() < due) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - clock.now());
            const std::chrono::milliseconds slice = std::clamp(left, 1ms, std::chrono::milliseconds(1000));
            co_await clock.sleep(slice);
        }
        if (!self || loopId_ != loopId || state_ != State::recording) co_return;
        rotateChunk();
    }
}

void MicrophoneListeningSession::rotateChunk() {
    if (!recorder_ || currentPath_.isEmpty()) return;
    std::unique_ptr<platform::AudioRecorder> old = std::move(recorder_);
    const QString oldPath = currentPath_;
    const int oldSeq = currentSeq_;
    const quint64 gen = sessionGen_;

    // The next chunk starts before the old one stops, and the old one ends exactly where the
    // next one began: every sample lands in one chunk, none in two.
    const Result<void> next = startNewChunk();
    if (next) old->stopAtStartOf(*recorder_);
    else old->stop();
    old.reset();
    ++pendingShips_;
    if (!next) {
        recorder_.reset();
        currentPath_.clear();
        stopLevelMonitoring();
        setState(State::error, QStringLiteral("Chunk rotation failed: ") + next.error().message);
    }
    shipChunk(oldPath, oldSeq, gen);
}

void MicrophoneListeningSession::stop() {
    if (liveSession_) {
        stopLive();
        return;
    }
    ++loopId_;
    stopLevelMonitoring();
    if (!currentPath_.isEmpty()) {
        const QString path = currentPath_;
        const int seq = currentSeq_;
        const quint64 gen = sessionGen_;
        if (recorder_) recorder_->stop();
        recorder_.reset();
        currentPath_.clear();
        ++pendingShips_;
        if (state_ != State::transcribing) setState(State::transcribing);
        shipChunk(path, seq, gen);
    } else if (state_ == State::recording) {
        setState(State::idle);
    }
}

// ---- Answers

QCoro::Task<void> MicrophoneListeningSession::shipChunk(QString path, int seq, quint64 gen) {
    QPointer<MicrophoneListeningSession> self(this);
    const QString language = services_.language();
    TranscriptionEngine* engine = services_.listeningEngine();
    const int shown = seq + 1;

    if (!engine || !engine->isAvailable()) {
        if (gen == sessionGen_) {
            if (state_ == State::recording)
                setLastChunkError(QStringLiteral("Part %1 was not heard: ").arg(shown) + nothingCanHear);
            else
                setState(State::error, nothingCanHear);
        }
        keepFailedChunk(path, seq, gen);
    } else {
        const TranscriptionEngineKind kind = engine->id();
        auto transcribing = engine->transcribe(path, language);
        Result<QString> answer = co_await transcribing;
        if (!self) {
            QFile::remove(path);
            co_return;
        }
        if (!answer) {
            if (gen == sessionGen_) {
                qCDebug(listenLog) << "chunk" << shown << "failed";
                if (state_ == State::recording)
                    setLastChunkError(QStringLiteral("Part %1 failed: ").arg(shown) + answer.error().message);
                else
                    setState(State::error, answer.error().message);
            }
            keepFailedChunk(path, seq, gen);
        } else {
            auto cleaning = services_.clean(*answer);
            QString text = co_await cleaning;
            if (!self) {
                QFile::remove(path);
                co_return;
            }
            if (gen == sessionGen_) {
                segments_.insert(seq, text);
                rebuildTranscript();
                setLastEngineUsed(kind);
            }
            QFile::remove(path);
        }
    }

    if (gen == sessionGen_) {
        pendingShips_ = std::max(0, pendingShips_ - 1);
        finalizeSessionIfDone();
    }
}

void MicrophoneListeningSession::keepFailedChunk(const QString& path, int seq, quint64 gen) {
    // Nothing heard is thrown away: the recording waits for a second try.
    const QString kept = SussoStorage::keepFailedRecording(path);
    if (gen != sessionGen_) return;
    failedChunks_.insert(seq, kept);
    emit failedChunksChanged();
    if (state_ != State::recording)
        setLastChunkError(QStringLiteral("The recording is kept: try again, or pick another engine in Settings ▸ Transcription first."));
}

void MicrophoneListeningSession::retryFailedChunks() { retryChunks(); }

QCoro::Task<void> MicrophoneListeningSession::retryChunks() {
    if (retrying_ || failedChunks_.isEmpty()) co_return;
    QPointer<MicrophoneListeningSession> self(this);
    const quint64 gen = sessionGen_;
    retrying_ = true;
    setLastChunkError(std::nullopt);
    const QMap<int, QString> failed = failedChunks_;
    for (auto it = failed.cbegin(); it != failed.cend(); ++it) {
        const int seq = it.key();
        const QString path = it.value();
        TranscriptionEngine* engine = services_.listeningEngine();
        if (!engine || !engine->isAvailable()) {
            setLastChunkError(nothingCanHear);
            break;
        }
        const TranscriptionEngineKind kind = engine->id();
        auto transcribing = engine->transcribe(path, services_.language());
        Result<QString> answer = co_await std::move(transcribing);
        if (!self) co_return;
        if (gen != sessionGen_) break;  // a new session: the recording stays kept on disk
        if (!answer) {
            setLastChunkError(QStringLiteral("Part %1 failed again: ").arg(seq + 1) + answer.error().message);
            continue;
        }
        auto cleaning = services_.clean(*answer);
        QString text = co_await std::move(cleaning);
        if (!self) co_return;
        if (gen != sessionGen_) break;
        QFile::remove(path);
        failedChunks_.remove(seq);
        emit failedChunksChanged();
        segments_.insert(seq, text);
        rebuildTranscript();
        setLastEngineUsed(kind);
    }
    retrying_ = false;
    if (gen != sessionGen_ || state_ == State::recording || state_ == State::transcribing) co_return;
    // The session is over: what it heard now includes the parts heard on this try.
    if (failedChunks_.isEmpty() && state_ == State::error) setState(State::idle);
    setLastTranscript(liveTranscript_);
    saveRetriedToHistory();
}

void MicrophoneListeningSession::saveRetriedToHistory() {
    const QString text = trimmed(liveTranscript_);
    if (text.isEmpty()) return;
    const std::optional<QString> engine =
        lastEngineUsed_ ? std::optional(EngineKind::identifier(*lastEngineUsed_)) : std::nullopt;
    HistoryEntry entry = savedEntry_ ? *savedEntry_
                                     : HistoryEntry::make(text, finishedDuration_, nextSeq_, HistoryEntry::Source::listen, engine);
    entry.text = text;
    entry.engine = engine;
    savedEntry_ = entry;
    savedToHistory_ = true;
    if (services_.saveToHistory) services_.saveToHistory(entry);
}

void MicrophoneListeningSession::rebuildTranscript() {
    if (segments_.isEmpty()) {
        setTexts({}, {}, {});
        return;
    }
    // The latest chunk is the highest-numbered answer, not the most recent one.
    const int latestSeq = segments_.lastKey();
    QString settled;
    for (auto it = segments_.cbegin(); it != segments_.cend(); ++it) {
        if (it.key() == latestSeq) continue;
        settled = joined(settled, trimmed(it.value()));
    }
    const QString latest = trimmed(segments_.value(latestSeq));
    setTexts(joined(settled, latest), settled, latest);
    // The size only: what was said never goes to the log.
    qCDebug(listenLog) << "transcript:" << liveTranscript_.split(u' ', Qt::SkipEmptyParts).size() << "words in"
                       << segments_.size() << "chunks";
}

void MicrophoneListeningSession::finalizeSessionIfDone() {
    if (pendingShips_ != 0) return;
    if (state_ == State::idle || state_ == State::recording) return;
    if (lastTranscript_.isEmpty()) setLastTranscript(liveTranscript_);
    if (sessionStart_.isValid())
        finishedDuration_ = std::max<double>(0, sessionStart_.msecsTo(Clock::shared().wallNow()) / 1000.0);
    saveCurrentToHistoryIfNeeded();
    if (state_ == State::transcribing) setState(State::idle);
    setSessionStart({});
}

void MicrophoneListeningSession::saveCurrentToHistoryIfNeeded() {
    if (savedToHistory_) return;
    const QString text = trimmed(lastTranscript_.isEmpty() ? liveTranscript_ : lastTranscript_);
    if (text.isEmpty() || !sessionStart_.isValid()) return;
    savedToHistory_ = true;
    const double duration = std::max<double>(0, sessionStart_.msecsTo(Clock::shared().wallNow()) / 1000.0);
    const std::optional<QString> engine =
        lastEngineUsed_ ? std::optional(EngineKind::identifier(*lastEngineUsed_)) : std::nullopt;
    qCDebug(listenLog) << "saving the session to history:" << nextSeq_ << "chunks";
    savedEntry_ = HistoryEntry::make(text, duration, nextSeq_, HistoryEntry::Source::listen, engine);
    if (services_.saveToHistory) services_.saveToHistory(*savedEntry_);
}

void MicrophoneListeningSession::saveUnfinished() {
    saveCurrentToHistoryIfNeeded();
    // The chunk being recorded is closed whole and stays on disk: the next start offers it.
    if (recorder_) {
        ++loopId_;
        recorder_->stop();
        recorder_.reset();
    }
    if (!liveSession_) return;
    // A live take's words are what was heard; its capture was kept only for the second pass.
    const std::optional<QString> capture = liveSession_->capturePath();
    cancelLive();
    if (capture) QFile::remove(*capture);
}

QCoro::Task<void> MicrophoneListeningSession::flushNow() {
    QPointer<MicrophoneListeningSession> self(this);
    if (isLive_) co_return;
    Clock& clock = Clock::shared();
    const Clock::TimePoint deadline = clock.now() + 2500ms;
    if (state_ == State::transcribing) {
        while (self && state_ == State::transcribing && clock.now() < deadline) co_await clock.sleep(20ms);
        co_return;
    }
    if (state_ == State::recording && recorder_) {
        const quint64 gen = sessionGen_;
        const int seq = currentSeq_;
        rotateChunk();
        if (sessionGen_ != gen) co_return;
        if (state_ == State::recording) scheduleChunkLoop();
        while (self && clock.now() < deadline && sessionGen_ == gen && !segments_.contains(seq))
            co_await clock.sleep(20ms);
    }
}

// ---- Live listening

void MicrophoneListeningSession::setLiveTexts(QString settled, QString volatileText) {
    if (settled == liveTranscript_ && volatileText == volatileText_) return;
    const int before = liveTranscript_.split(u' ', Qt::SkipEmptyParts).size();
    liveTranscript_ = std::move(settled);
    volatileText_ = std::move(volatileText);
    emit transcriptChanged();
    // Word counts only: what was said never goes to the log.
    if (const int words = liveTranscript_.split(u' ', Qt::SkipEmptyParts).size(); words != before)
        qCDebug(listenLog) << "live: settled" << words << "words";
}

QCoro::Task<void> MicrophoneListeningSession::startLive() {
    QPointer<MicrophoneListeningSession> self(this);
    resetSessionState();
    setSessionStart(Clock::shared().wallNow());
    const quint64 gen = sessionGen_;

    // The take is kept for a second pass only when another engine is chosen to make one.
    std::optional<QString> capture;
    if (const TranscriptionEngineKind chosen = services_.chosenEngine(); chosen != TranscriptionEngineKind::systemSpeech) {
        capture = services_.capturePath();
        // The large engine loads while the user speaks rather than after the stop.
        if (TranscriptionEngine* engine = services_.engineOf(chosen)) services_.prewarm(*engine);
    }
    auto session = std::make_shared<LiveListenSession>(capture_, recognizer_);
    auto starting = session->start(services_.language(), capture);
    Result<void> started = co_await std::move(starting);
    if (!self || gen != sessionGen_) co_return;

    if (started) {
        liveSession_ = std::move(session);
        connect(liveSession_.get(), &LiveListenSession::textChanged, this,
                [this](const QString& settled, const QString& volatileText) { setLiveTexts(settled.trimmed(), volatileText); });
        connect(liveSession_.get(), &LiveListenSession::levelChanged, &level_, &LevelMeter::feed);
        isLive_ = true;
        emit isLiveChanged();
        setLastEngineUsed(TranscriptionEngineKind::systemSpeech);
        setState(State::recording);
        co_return;
    }

    qCInfo(listenLog).noquote() << "live listening unavailable, using chunks:" << started.error().message;
    resetSessionState();
    setSessionStart(Clock::shared().wallNow());
    if (!startNewChunk()) {
        setState(State::error, QStringLiteral("The microphone could not start."));
        co_return;
    }
    setState(State::recording);
    scheduleChunkLoop();
    startLevelMonitoring();
}

void MicrophoneListeningSession::stopLive() {
    std::shared_ptr<LiveListenSession> session = std::move(liveSession_);
    liveSession_.reset();
    // Levels still on their way from the microphone are of no use now.
    disconnect(session.get(), &LiveListenSession::levelChanged, &level_, &LevelMeter::feed);
    isLive_ = false;
    emit isLiveChanged();
    setState(State::transcribing);
    stopLevelMonitoring();
    finishLive(std::move(session), sessionGen_);
}

QCoro::Task<void> MicrophoneListeningSession::finishLive(std::shared_ptr<LiveListenSession> session, quint64 gen) {
    QPointer<MicrophoneListeningSession> self(this);
    auto finishing = session->finish();
    const QString text = co_await std::move(finishing);
    if (!self || gen != sessionGen_) co_return;
    disconnect(session.get(), nullptr, this, nullptr);
    setLiveTexts(text, {});
    setLastTranscript(text);

    if (const std::optional<QString> capture = session->capturePath()) {
        auto replacing = replaceWithChosenEngine(*capture);
        co_await std::move(replacing);
        QFile::remove(*capture);
        if (!self || gen != sessionGen_) co_return;
    }
    saveCurrentToHistoryIfNeeded();
    setSessionStart({});
    setState(State::idle);
}

QCoro::Task<void> MicrophoneListeningSession::replaceWithChosenEngine(QString path) {
    QPointer<MicrophoneListeningSession> self(this);
    const TranscriptionEngineKind kind = services_.chosenEngine();
    if (kind == TranscriptionEngineKind::systemSpeech) co_return;
    TranscriptionEngine* engine = services_.engineOf(kind);
    if (!engine || !engine->isAvailable()) co_return;
    auto transcribing = engine->transcribe(path, services_.language());
    Result<QString> answer = co_await std::move(transcribing);
    if (!self) co_return;
    if (!answer) {
        qCInfo(listenLog).noquote() << "live second pass failed, keeping the live words:" << answer.error().message;
        co_return;
    }
    // The second pass goes without the tidy pass; an empty answer keeps the live words.
    const QString text = answer->trimmed();
    if (text.isEmpty()) co_return;
    setLiveTexts(text, {});
    setLastTranscript(text);
    setLastEngineUsed(kind);
}

void MicrophoneListeningSession::cancelLive() {
    if (!liveSession_) return;
    disconnect(liveSession_.get(), nullptr, this, nullptr);
    disconnect(liveSession_.get(), nullptr, &level_, nullptr);
    liveSession_->cancel();
    liveSession_.reset();
}

// ---- Level

void MicrophoneListeningSession::startLevelMonitoring() {
    QPointer<MicrophoneListeningSession> self(this);
    level_.start([self]() -> std::optional<float> {
        if (!self || !self->recorder_ || !self->recorder_->isRecording()) return std::nullopt;
        self->recorder_->updateMeters();
        return self->recorder_->averagePower();
    });
}

void MicrophoneListeningSession::stopLevelMonitoring() { level_.stop(); }
