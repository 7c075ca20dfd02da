/*
 * Records the microphone as numbered, back-to-back chunks, has an engine transcribe each one, and
 * joins the answers into one transcript that ends up in the history. A timed loop cuts the running
 * chunk and ships it while the next one records; stopping ships the last chunk, and the answer
 * that brings the pending count to zero closes the session. The work runs in coroutines that
 * outlive the call that began them, so after a wait they check that the object still exists. Two
 * counters tell them whether they are out of date: one changes with each session, the other
 * whenever the timed loop is replaced or stopped.
 */
#include "listening/Transcriber.h"

#include "core/BlockingPool.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "cursor/TextCleaner.h"
#include "engines/TranscriptionSettings.h"
#include "history/HistoryStore.h"
#include "listening/ListenMode.h"
#include "platform/AudioCapture.h"
#include "platform/MicrophoneAccess.h"
#include "platform/Seam.h"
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

// Each service is a function called at the moment of use, so the engine, language and chunk
// interval are looked up again for each chunk rather than fixed when the session starts.
Transcriber::Services Transcriber::defaultServices() {
    Services services;
    services.requestMicPermission = []() -> QCoro::Task<bool> {
        // The sound server is asked off the main thread: it may take a moment to answer.
        QFuture<bool> asked = QtConcurrent::run(&blockingPool(), [] {
            // Without an installed microphone access the answer is false, which start() treats
            // like a refusal.
            return platform::installed<platform::MicrophoneAccess>() &&
                   platform::get<platform::MicrophoneAccess>().isAuthorised();
        });
        const bool authorised = co_await asked;
        co_return authorised;
    };
    services.listeningEngine = [] { return TranscriptionSettings::resolve(TranscriptionContext::listen); };
    services.language = [] { return TranscriptionSettings::language(); };
    services.clean = [](QString raw) { return TextCleaner::clean(std::move(raw)); };
    services.saveToHistory = [](const HistoryEntry& entry) { HistoryStore::shared().add(entry); };
    services.chunkInterval = [] { return ListenModes::chunkInterval(); };
    services.chunkPath = [](int seq) { return SussoStorage::tempRecordingURL(QStringLiteral("listen-%1").arg(seq)); };
    return services;
}

Transcriber::Transcriber(QObject* parent) : Transcriber(defaultServices(), parent) {}

Transcriber::Transcriber(Services services, QObject* parent) : ListeningSession(parent), services_(std::move(services)) {
    connect(&level_, &LevelMeter::levelChanged, this, &Transcriber::currentAudioLevelChanged);
}

// Coroutines still waiting find their QPointer empty when they resume and leave without touching
// members.
Transcriber::~Transcriber() {
    ++loopId_;
    if (recorder_) recorder_->stop();
}

// Created on first use and never deleted, so the destructor does not run for this instance at
// exit.
Transcriber& Transcriber::shared() {
    static Transcriber* transcriber = new Transcriber();
    return *transcriber;
}

QString Transcriber::stateName() const {
    switch (state_) {
    case State::idle: return QStringLiteral("idle");
    case State::recording: return QStringLiteral("recording");
    case State::transcribing: return QStringLiteral("transcribing");
    case State::error: return QStringLiteral("error");
    }
    return {};
}

QString Transcriber::lastEngineIdentifier() const {
    return lastEngineUsed_ ? EngineKind::identifier(*lastEngineUsed_) : QString();
}

QString Transcriber::lastEngineName() const {
    return lastEngineUsed_ ? EngineKind::displayName(*lastEngineUsed_) : QString();
}

// Between a stop and the last answer the last transcript is still empty, because the session began
// by clearing it; the live text stands in until then.
QString Transcriber::copyableText() const {
    if (state_ == State::recording) return liveTranscript_;
    return lastTranscript_.isEmpty() ? liveTranscript_ : lastTranscript_;
}

// ---- Observable setters: an equal value announces nothing.

void Transcriber::setState(State state, QString errorText) {
    // An error text exists only together with the error state. Dropping it before the comparison
    // keeps a stray text from counting as a change.
    if (state != State::error) errorText.clear();
    if (state == state_ && errorText == errorText_) return;
    state_ = state;
    errorText_ = std::move(errorText);
    qCDebug(listenLog).noquote() << "session state:" << stateName();
    emit stateChanged();
    emit transcriptChanged();  // what can be copied depends on the state
}

void Transcriber::setLastChunkError(std::optional<QString> message) {
    if (message == lastChunkError_) return;
    lastChunkError_ = std::move(message);
    emit lastChunkErrorChanged();
}

void Transcriber::setLastEngineUsed(std::optional<TranscriptionEngineKind> kind) {
    if (kind == lastEngineUsed_) return;
    lastEngineUsed_ = kind;
    emit lastEngineUsedChanged();
}

void Transcriber::setSessionStart(QDateTime start) {
    if (start == sessionStart_) return;
    sessionStart_ = std::move(start);
    emit sessionStartChanged();
}

void Transcriber::setTexts(QString live, QString settled, QString latest) {
    // The three texts are compared and stored together before the one signal, so a listener never
    // reads a new live text beside an old settled one.
    if (live == liveTranscript_ && settled == settledTranscript_ && latest == latestChunk_) return;
    liveTranscript_ = std::move(live);
    settledTranscript_ = std::move(settled);
    latestChunk_ = std::move(latest);
    emit transcriptChanged();
}

void Transcriber::setLastTranscript(QString text) {
    if (text == lastTranscript_) return;
    lastTranscript_ = std::move(text);
    emit transcriptChanged();
}

void Transcriber::clearChunkError() { setLastChunkError(std::nullopt); }

// ---- Starting and stopping

void Transcriber::toggle() {
    if (state_ == State::recording) {
        stop();
        return;
    }
    // A press is ignored while answers are outstanding or permission is being asked. From the
    // error state it starts a new session.
    if (state_ == State::transcribing || starting_) return;
    start();
}

QCoro::Task<void> Transcriber::start() {
    QPointer<Transcriber> self(this);
    // Two quick presses start one session: the second finds this one still asking.
    starting_ = true;
    const bool granted = co_await services_.requestMicPermission();
    if (!self) co_return;
    starting_ = false;
    if (!granted) {
        setState(State::error, micDenied);
        co_return;
    }
    // start() can also be called directly and does not look at starting_ itself, so another call
    // may have begun recording during the wait.
    if (state_ == State::recording) co_return;

    // Must come before the reset, which clears the text, start time and engine-independent flags
    // the entry depends on. It does nothing if the previous session was already saved.
    saveCurrentToHistoryIfNeeded();
    resetSessionState();
    // Set after the reset, which empties it. Without a valid start time the session would not be
    // saved.
    setSessionStart(Clock::shared().wallNow());

    if (Result<void> started = startNewChunk(); !started) {
        setState(State::error, QStringLiteral("Recorder failed: ") + started.error().message);
        co_return;
    }
    setState(State::recording);
    scheduleChunkLoop();
    startLevelMonitoring();
}

void Transcriber::resetSessionState() {
    if (isLive_) {
        isLive_ = false;
        emit isLiveChanged();
    }
    volatileText_.clear();
    setTexts({}, {}, {});
    setLastTranscript({});
    // Answers still on their way for the previous session carry the old number. They no longer
    // match, so they neither add text here nor lower the pending count that is zeroed below.
    ++sessionGen_;
    segments_.clear();
    nextSeq_ = currentSeq_ = pendingShips_ = 0;
    setSessionStart({});
    setLastChunkError(std::nullopt);
    savedToHistory_ = false;
}

// Members change only once the new recorder is running. On failure the path and both sequence
// numbers stay as they were, so the unused number goes to the next attempt.
Result<void> Transcriber::startNewChunk() {
    const QString path = services_.chunkPath(nextSeq_);
    Result<std::unique_ptr<platform::AudioRecorder>> made = platform::get<platform::AudioCapture>().makeRecorder(path);
    if (!made) return std::unexpected(made.error());
    std::unique_ptr<platform::AudioRecorder> recorder = std::move(*made);
    recorder->setMeteringEnabled(true);
    if (!recorder->record()) {
        QFile::remove(path);
        return std::unexpected(Error{QStringLiteral("Susso"), -1, QStringLiteral("The microphone could not start.")});
    }
    recorder_ = std::move(recorder);
    currentPath_ = path;
    // The first chunk gets 0 and leaves nextSeq_ at 1, so nextSeq_ is also the number of chunks
    // started, which is what the history entry reports.
    currentSeq_ = nextSeq_++;
    return {};
}

// Taking a new id retires any loop still waiting, so two loops never cut chunks side by side.
void Transcriber::scheduleChunkLoop() { chunkLoop(++loopId_); }

QCoro::Task<void> Transcriber::chunkLoop(quint64 loopId) {
    QPointer<Transcriber> self(this);
    Clock& clock = Clock::shared();
    while (self && loopId_ == loopId) {
        // Looked up before every wait, so a change of mode counts from the next chunk.
        const auto interval = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(services_.chunkInterval()));
        const Clock::TimePoint due = clock.now() + interval;
        // Waits in slices of at most a second, so a cancelled loop ends soon even in the
        // mode that waits until the stop.
        while (self && loopId_ == loopId && clock.now() < due) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - clock.now());
            // An interval of 2.5 s is waited out in slices of about 1000, 1000 and 500 ms. A
            // remainder below one millisecond is cut to 0 by the cast, and the lower bound turns
            // it into a 1 ms sleep instead of a busy loop.
            const std::chrono::milliseconds slice = std::clamp(left, 1ms, std::chrono::milliseconds(1000));
            co_await clock.sleep(slice);
        }
        // A stop or a newer loop shows in the id; a failed rotation leaves the id alone and shows
        // only in the state.
        if (!self || loopId_ != loopId || state_ != State::recording) co_return;
        rotateChunk();
    }
}

void Transcriber::rotateChunk() {
    if (!recorder_ || currentPath_.isEmpty()) return;
    std::unique_ptr<platform::AudioRecorder> old = std::move(recorder_);
    // Copied first, because startNewChunk() overwrites the current path and number when it
    // succeeds.
    const QString oldPath = currentPath_;
    const int oldSeq = currentSeq_;
    const quint64 gen = sessionGen_;

    // The next chunk starts before the old one stops, and the old one ends exactly where the
    // next one began: every sample lands in one chunk, none in two.
    const Result<void> next = startNewChunk();
    if (next) old->stopAtStartOf(*recorder_);
    else old->stop();
    old.reset();
    // Counted before shipping: with no engine available, shipChunk() runs to its end without
    // waiting and lowers the count within this call.
    ++pendingShips_;
    if (!next) {
        recorder_.reset();
        // After a failure the path still names the old chunk. Clearing it keeps a later stop()
        // from shipping that chunk a second time; the chunk itself is still sent below.
        currentPath_.clear();
        stopLevelMonitoring();
        setState(State::error, QStringLiteral("Chunk rotation failed: ") + next.error().message);
    }
    shipChunk(oldPath, oldSeq, gen);
}

void Transcriber::stop() {
    // Ends the timed loop first, so it cannot cut another chunk after the stop.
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
        // The state must change before shipping. An answer that finishes at once would otherwise
        // find the session still recording, and finalizeSessionIfDone() would leave it open.
        if (state_ != State::transcribing) setState(State::transcribing);
        shipChunk(path, seq, gen);
    } else if (state_ == State::recording) {
        setState(State::idle);
    }
}

// ---- Answers

QCoro::Task<void> Transcriber::shipChunk(QString path, int seq, quint64 gen) {
    QPointer<Transcriber> self(this);
    const QString language = services_.language();
    TranscriptionEngine* engine = services_.listeningEngine();
    // Chunks count from 0 but are shown from 1: chunk 0 is reported as part 1.
    const int shown = seq + 1;

    if (!engine || !engine->isAvailable()) {
        if (gen == sessionGen_) {
            // While recording, a lost part is only a notice and the session goes on. After the
            // stop the same problem becomes the session's error state.
            if (state_ == State::recording)
                setLastChunkError(QStringLiteral("Part %1 was not heard: ").arg(shown) + nothingCanHear);
            else
                setState(State::error, nothingCanHear);
        }
    } else {
        const TranscriptionEngineKind kind = engine->id();
        auto transcribing = engine->transcribe(path, language);
        Result<QString> answer = co_await transcribing;
        if (!self) {
            // The object is gone, but the path is held by the coroutine itself, so the recording
            // can still be deleted.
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
        } else {
            auto cleaning = services_.clean(*answer);
            QString text = co_await cleaning;
            if (!self) {
                QFile::remove(path);
                co_return;
            }
            // Cleaning was a second wait, so a new session may have begun since the engine
            // answered; its transcript must not receive this text.
            if (gen == sessionGen_) {
                segments_.insert(seq, text);
                rebuildTranscript();
                setLastEngineUsed(kind);
            }
        }
    }

    QFile::remove(path);
    if (gen == sessionGen_) {
        // Lowered for failed and unheard chunks too, otherwise the session would never reach zero
        // and close.
        pendingShips_ = std::max(0, pendingShips_ - 1);
        finalizeSessionIfDone();
    }
}

// Rebuilt from the start each time, so a late answer falls into place. With chunk 0 "a" and chunk
// 2 "c", settled is "a" and latest "c"; when chunk 1 answers "b", settled becomes "a b" and the
// whole "a b c".
void Transcriber::rebuildTranscript() {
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

void Transcriber::finalizeSessionIfDone() {
    if (pendingShips_ != 0) return;
    // While recording, the count drops to zero between chunks without the session being over.
    if (state_ == State::idle || state_ == State::recording) return;
    if (lastTranscript_.isEmpty()) setLastTranscript(liveTranscript_);
    // Saved before the start time is cleared, since the entry's duration is measured from it.
    saveCurrentToHistoryIfNeeded();
    // An error state is kept, so its message stays visible although the words that were heard have
    // been saved.
    if (state_ == State::transcribing) setState(State::idle);
    setSessionStart({});
}

void Transcriber::saveCurrentToHistoryIfNeeded() {
    if (savedToHistory_) return;
    const QString text = trimmed(lastTranscript_.isEmpty() ? liveTranscript_ : lastTranscript_);
    // Returns before the flag is set, so a session with no words yet can still be saved by a later
    // call.
    if (text.isEmpty() || !sessionStart_.isValid()) return;
    savedToHistory_ = true;
    // Runs from the session's start to this save, so it includes waiting for the last answers. The
    // lower bound covers a wall clock that was set back meanwhile.
    const double duration = std::max<double>(0, sessionStart_.msecsTo(Clock::shared().wallNow()) / 1000.0);
    const std::optional<QString> engine =
        lastEngineUsed_ ? std::optional(EngineKind::identifier(*lastEngineUsed_)) : std::nullopt;
    qCDebug(listenLog) << "saving the session to history:" << nextSeq_ << "chunks";
    services_.saveToHistory(HistoryEntry::make(text, duration, nextSeq_, HistoryEntry::Source::listen, engine));
}

// Gets the words spoken so far into the transcript without ending the recording: it cuts the
// current chunk early and waits for that chunk's text, for about 2.5 s at most.
QCoro::Task<void> Transcriber::flushNow() {
    QPointer<Transcriber> self(this);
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
        // Restarts the wait, so the chunk that just began gets a full interval instead of the rest
        // of the old one.
        if (state_ == State::recording) scheduleChunkLoop();
        while (self && clock.now() < deadline && sessionGen_ == gen && !segments_.contains(seq))
            co_await clock.sleep(20ms);
    }
}

// ---- Level

void Transcriber::startLevelMonitoring() {
    QPointer<Transcriber> self(this);
    level_.start([self]() -> std::optional<float> {
        // The recorder is looked up at each reading, so the meter follows a rotation to the new
        // chunk without being restarted.
        if (!self || !self->recorder_ || !self->recorder_->isRecording()) return std::nullopt;
        self->recorder_->updateMeters();
        return self->recorder_->averagePower();
    });
}

void Transcriber::stopLevelMonitoring() { level_.stop(); }
