/*
 * Runs a listening session from the key press to the history entry, in one of two ways. In chunks,
 * the recorder's pieces go through shipChunk to an engine, their words are gathered by number in
 * segments_, and finalizeSessionIfDone closes the session once no answer is pending. Live, a
 * LiveListenSession streams words, and finishLive may replace them with a second pass by the
 * chosen engine. Both ways share transcript_, the state and the history saving. The work is done
 * in coroutines that outlast their callers, so after a wait they check that this object still
 * exists and, where the session matters, that sessionGen_ is unchanged.
 */
#include "listening/MicrophoneListeningSession.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "engines/SpeechScreen.h"
#include "text/WordPipeline.h"
#include "listening/ChunkRecorder.h"
#include "listening/ListenMode.h"
#include "listening/ListeningEngines.h"
#include "listening/LiveListenSession.h"
#include "platform/AudioCapture.h"
#include "platform/MicrophoneGate.h"
#include "platform/Desktop.h"
#include "services/SussoStorage.h"

#include <QFile>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

QString trimmed(const QString& text) { return text.trimmed(); }

// A chunk's words without white space at either end, but for the line breaks the user said
// at its end.
QString chunkText(const QString& text) {
    // For "Hello. \n\n  " the first loop drops the two last spaces, the second walks back to just
    // after "Hello.", and the two line breaks between are counted, giving "Hello.\n\n". Spaces
    // among the breaks are lost.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace() && text[end - 1] != u'\n') --end;
    qsizetype breaks = end;
    while (breaks > 0 && text[breaks - 1].isSpace()) --breaks;
    const QString words = text.left(breaks).trimmed();
    // A chunk of nothing but white space gives an empty text, even with line breaks in it, so
    // silence adds no blank lines to the transcript.
    return words.isEmpty() ? words : words + QString(text.mid(breaks, end - breaks).count(u'\n'), u'\n');
}

// Two pieces of text joined by one space (none after a line break), or whichever is not empty.
QString joined(const QString& a, const QString& b) {
    // With an empty side no space is added, so a silent chunk leaves no double space: "a" and "b"
    // give "a b", "a\n" and "b" give "a\nb".
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a.endsWith(u'\n') ? a + b : a + u' ' + b;
}

}  // namespace

// The capture must exist, as it is dereferenced here, while the recogniser may be null and live
// listening then fails to start. chunks_ is built from capture_, engines_ and recordingsFolder_,
// so these must be declared before it; it takes the member folder because the parameter has been
// moved from by then.
MicrophoneListeningSession::MicrophoneListeningSession(const platform::Desktop& desktop, const ListeningEngines& engines,
                                                       MicrophoneGate& microphone, const SpeechScreen& speech,
                                                       const WordPipeline& words, QString recordingsFolder, QObject* parent)
    : ListeningSession(parent),
      engines_(engines),
      microphone_(microphone),
      speech_(speech),
      words_(words),
      recordingsFolder_(std::move(recordingsFolder)),
      capture_(*desktop.capture),
      recognizer_(desktop.recognizer.get()),
      chunks_(capture_, engines_, recordingsFolder_) {
    connect(&level_, &LevelMeter::levelChanged, this, &MicrophoneListeningSession::currentAudioLevelChanged);
    connect(&chunks_, &ChunkRecorder::chunkCut, this, [this](const RecordedChunk& chunk) {
        // Counted before shipping, because shipChunk runs straight to its end when no engine is
        // available. Counting afterwards would leave one ship pending for good: the decrement
        // would stop at 0 and the increment then make it 1.
        ++pendingShips_;
        shipChunk(chunk.path, chunk.seq, sessionGen_);
    });
    // Chunks already shipped are not called back: their answers still arrive, and the last one
    // saves the session while the state stays error.
    connect(&chunks_, &ChunkRecorder::failed, this, [this](const Error& error) {
        stopLevelMonitoring();
        setState(State::error, tr("Chunk rotation failed: %1").arg(error.message));
    });
}

// Cancelling here cuts the take's connections before the members its signals would use are
// destroyed.
MicrophoneListeningSession::~MicrophoneListeningSession() { cancelLive(); }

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
    // While recording, the words so far are copied, without the volatile ones. Afterwards the
    // finished transcript comes first, and transcript_ stands in until there is one.
    if (state_ == State::recording) return transcript_;
    return lastTranscript_.isEmpty() ? transcript_ : lastTranscript_;
}

// ---- Observable setters: an equal value announces nothing.

void MicrophoneListeningSession::setState(State state, QString errorText) {
    // An error text lives only as long as the error state. Two errors in a row with different
    // texts are still announced, since the text is compared as well as the state.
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

void MicrophoneListeningSession::setChunkTexts(QString transcript, QString settled, QString latest) {
    // The three texts change together under one signal, so a view never reads a new transcript
    // beside an old latest chunk.
    if (transcript == transcript_ && settled == settledTranscript_ && latest == latestChunk_) return;
    transcript_ = std::move(transcript);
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
    // starting_ covers the time before the state becomes recording, both while permission is asked
    // and while the recogniser loads; the state alone would let a second press through.
    if (state_ == State::transcribing || starting_) return;
    // The task is not awaited: the coroutine goes on by itself after this returns, which is why it
    // watches the session through a QPointer.
    start();
}

QCoro::Task<void> MicrophoneListeningSession::start() {
    QPointer<MicrophoneListeningSession> self(this);
    // Two quick presses start one session: the second finds this one still asking.
    starting_ = true;
    // The permission question may stay open for long, and the session may be destroyed meanwhile;
    // no member may be touched before the check that follows.
    const bool granted = co_await microphone_.request();
    if (!self) co_return;
    starting_ = false;
    if (!granted) {
        setState(State::error, micDenied());
        co_return;
    }
    if (state_ == State::recording) co_return;

    // Must come before the reset, which clears the words and the start time that saving needs. It
    // catches words of the last session that have not reached the history, and does nothing if
    // they have.
    saveCurrentToHistoryIfNeeded();
    if (engines_.mode() == ListenMode::live) {
        // A second press while the recogniser loads finds this one still starting.
        starting_ = true;
        auto living = startLive();
        co_await std::move(living);
        if (self) starting_ = false;
        co_return;
    }
    resetSessionState();
    // Set after the reset, which clears it. Without a valid start the session would not be saved
    // at the end.
    setSessionStart(Clock::shared().wallNow());

    if (Result<void> started = chunks_.start(); !started) {
        setState(State::error, tr("Recorder failed: %1").arg(started.error().message));
        co_return;
    }
    setState(State::recording);
    startLevelMonitoring();
    // The large engine loads while the first chunk records.
    if (TranscriptionEngine* engine = engines_.forChunks()) engine->prewarm();
}

void MicrophoneListeningSession::resetSessionState() {
    // The old take is cancelled first, so none of its late words can land in the texts cleared
    // below.
    cancelLive();
    if (isLive_) {
        isLive_ = false;
        emit isLiveChanged();
    }
    setLiveTexts({}, {});
    setChunkTexts({}, {}, {});
    setLastTranscript({});
    // Makes answers still on their way stale. A chunk shipped under generation 3 that answers
    // under 4 has its recording removed, or kept if it failed, but adds no words and changes no
    // state.
    ++sessionGen_;
    segments_.clear();
    chunks_.reset();
    // Zero is right even with answers still out: stale ones don't lower the count, so it covers
    // the new session alone.
    pendingShips_ = 0;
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

void MicrophoneListeningSession::stop() {
    // liveSession_ is set only once a take has started, so it tells a live recording from one that
    // fell back to chunks.
    if (liveSession_) {
        stopLive();
        return;
    }
    stopLevelMonitoring();
    if (const std::optional<RecordedChunk> last = chunks_.stop()) {
        ++pendingShips_;
        // The state changes before the last chunk is shipped, because shipChunk may finish at
        // once. In the recording state finalizeSessionIfDone would return without closing the
        // session, and a failure would show as a passing chunk error instead of the error state.
        if (state_ != State::transcribing) setState(State::transcribing);
        shipChunk(last->path, last->seq, sessionGen_);
    } else if (state_ == State::recording) {
        setState(State::idle);
    }
}

// ---- Answers

QCoro::Task<Result<QString>> MicrophoneListeningSession::hear(TranscriptionEngine& engine, QString path, QString language) const {
    auto screening = speech_.transcribe(engine, path, language);
    Result<QString> answer = co_await std::move(screening);
    // Silence is turned into a successful empty text. The chunk then counts as answered and its
    // recording is removed, instead of being kept as failed and offered for another try.
    if (!answer && SpeechScreen::isNothingHeard(answer.error())) co_return QString();
    co_return answer;
}

// Path and number are taken by value, as the coroutine goes on after the signal that delivered the
// chunk has returned. The generation ties the answer to the session that recorded it.
QCoro::Task<void> MicrophoneListeningSession::shipChunk(QString path, int seq, quint64 gen) {
    QPointer<MicrophoneListeningSession> self(this);
    const QString language = engines_.language();
    TranscriptionEngine* engine = engines_.forChunks();
    // Chunks are numbered from 0 but shown from 1: seq 0 is "Part 1".
    const int shown = seq + 1;

    if (!engine || !engine->isAvailable()) {
        if (gen == sessionGen_) {
            // During recording a failure is only noted, so that listening goes on. After the stop
            // it becomes the state of the session.
            if (state_ == State::recording)
                setLastChunkError(tr("Part %1 was not heard: %2").arg(shown).arg(nothingCanHear()));
            else
                setState(State::error, nothingCanHear());
        }
        keepFailedChunk(path, seq, gen);
    } else {
        // Read before the wait, so the words are shaped for, and credited to, the engine that
        // heard them even if Settings change meanwhile.
        const TranscriptionEngineKind kind = engine->id();
        auto transcribing = hear(*engine, path, language);
        Result<QString> answer = co_await transcribing;
        if (!self) {
            QFile::remove(path);
            co_return;
        }
        if (!answer) {
            if (gen == sessionGen_) {
                qCDebug(listenLog) << "chunk" << shown << "failed";
                if (state_ == State::recording)
                    setLastChunkError(tr("Part %1 failed: %2").arg(shown).arg(answer.error().message));
                else
                    setState(State::error, answer.error().message);
            }
            keepFailedChunk(path, seq, gen);
        } else {
            auto shaping = words_.process(*answer, kind);
            QString text = co_await std::move(shaping);
            // Shaping the words is a second wait, so the object and the generation must be checked
            // again before the answer is stored.
            if (!self) {
                QFile::remove(path);
                co_return;
            }
            if (gen == sessionGen_) {
                // Stored by number because answers can come out of order: chunk 2 may answer
                // before chunk 1 and still ends up after it in the transcript.
                segments_.insert(seq, text);
                rebuildTranscript();
                setLastEngineUsed(kind);
            }
            QFile::remove(path);
        }
    }

    // A stale answer must not lower the count of the session now running. For a current one this
    // step comes last, after its words or its failure are recorded, because finalizing saves the
    // transcript.
    if (gen == sessionGen_) {
        pendingShips_ = std::max(0, pendingShips_ - 1);
        finalizeSessionIfDone();
    }
}

void MicrophoneListeningSession::keepFailedChunk(const QString& path, int seq, quint64 gen) {
    // Nothing heard is thrown away: the recording waits for a second try.
    const QString kept = SussoStorage::keepFailedRecording(path);
    // Checked after the file is kept, so a recording from an earlier session survives on disk but
    // is not listed among this one's failed parts.
    if (gen != sessionGen_) return;
    failedChunks_.insert(seq, kept);
    emit failedChunksChanged();
    // After the stop the error text already says what went wrong, so this message can say what to
    // do next. While recording, the "Part" message set by shipChunk stays.
    if (state_ != State::recording)
        setLastChunkError(tr("The recording is kept: try again, or pick another engine in Settings ▸ Transcription first."));
}

void MicrophoneListeningSession::retryFailedChunks() { retryChunks(); }

QCoro::Task<void> MicrophoneListeningSession::retryChunks() {
    // One retry runs at a time; a second would send the same recordings again and could add to
    // history twice.
    if (retrying_ || failedChunks_.isEmpty()) co_return;
    QPointer<MicrophoneListeningSession> self(this);
    const quint64 gen = sessionGen_;
    retrying_ = true;
    setLastChunkError(std::nullopt);
    // A copy is walked, because the loop removes heard parts from failedChunks_ and a new session
    // may clear it during a wait.
    const QMap<int, QString> failed = failedChunks_;
    for (auto it = failed.cbegin(); it != failed.cend(); ++it) {
        const int seq = it.key();
        const QString path = it.value();
        TranscriptionEngine* engine = engines_.forChunks();
        if (!engine || !engine->isAvailable()) {
            setLastChunkError(nothingCanHear());
            // Without an engine the remaining parts would fail alike, so the loop ends, while a
            // single failed part below is skipped and the next one tried. Either way the
            // recordings stay listed.
            break;
        }
        const TranscriptionEngineKind kind = engine->id();
        auto transcribing = hear(*engine, path, engines_.language());
        Result<QString> answer = co_await std::move(transcribing);
        if (!self) co_return;
        if (gen != sessionGen_) break;  // a new session: the recording stays kept on disk
        if (!answer) {
            setLastChunkError(tr("Part %1 failed again: %2").arg(seq + 1).arg(answer.error().message));
            continue;
        }
        auto shaping = words_.process(*answer, kind);
        QString text = co_await std::move(shaping);
        if (!self) co_return;
        if (gen != sessionGen_) break;
        // The recording goes only once its words are ready, so a failure in between leaves it for
        // another try.
        QFile::remove(path);
        failedChunks_.remove(seq);
        emit failedChunksChanged();
        // The part takes its old number, so its words appear where they were spoken: part 2 heard
        // late still lands between parts 1 and 3.
        segments_.insert(seq, text);
        rebuildTranscript();
        setLastEngineUsed(kind);
    }
    retrying_ = false;
    // While the session is still recording or transcribing, its own end will save these words, so
    // saving here is left out.
    if (gen != sessionGen_ || state_ == State::recording || state_ == State::transcribing) co_return;
    // The session is over: what it heard now includes the parts heard on this try.
    if (failedChunks_.isEmpty() && state_ == State::error) setState(State::idle);
    // Set outright, because finalizeSessionIfDone fills the last transcript only when it is empty
    // and would leave out the parts just heard.
    setLastTranscript(transcript_);
    saveRetriedToHistory();
}

void MicrophoneListeningSession::saveRetriedToHistory() {
    const QString text = trimmed(transcript_);
    if (text.isEmpty()) return;
    const std::optional<QString> engine =
        lastEngineUsed_ ? std::optional(EngineKind::identifier(*lastEngineUsed_)) : std::nullopt;
    // A session already saved sends its own entry again with a new text and engine, its other
    // fields unchanged. If no part was heard the first time there is no entry, and one is made
    // with finishedDuration_, since the start time has been cleared by then.
    HistoryEntry entry = savedEntry_ ? *savedEntry_
                                     : HistoryEntry::make(text, finishedDuration_, chunks_.chunkCount(), HistoryEntry::Source::listen, engine);
    entry.text = text;
    entry.engine = engine;
    savedEntry_ = entry;
    savedToHistory_ = true;
    emit readyForHistory(entry);
}

void MicrophoneListeningSession::rebuildTranscript() {
    if (segments_.isEmpty()) {
        setChunkTexts({}, {}, {});
        return;
    }
    // The latest chunk is the highest-numbered answer, not the most recent one.
    const int latestSeq = segments_.lastKey();
    QString settled;
    for (auto it = segments_.cbegin(); it != segments_.cend(); ++it) {
        // With answers 0 "a", 1 "b" and 2 "c", settled becomes "a b", latest "c" and the
        // transcript "a b c". If 1 is still out, settled is just "a" and grows when it arrives.
        if (it.key() == latestSeq) continue;
        settled = joined(settled, chunkText(it.value()));
    }
    const QString latest = chunkText(segments_.value(latestSeq));
    setChunkTexts(joined(settled, latest), settled, latest);
    // The size only: what was said never goes to the log.
    qCDebug(listenLog) << "transcript:" << transcript_.split(u' ', Qt::SkipEmptyParts).size() << "words in"
                       << segments_.size() << "chunks";
}

void MicrophoneListeningSession::finalizeSessionIfDone() {
    if (pendingShips_ != 0) return;
    // The count also drops to zero between two chunks of a running session, which is not its end.
    // An error state passes, so that the parts that were heard are still saved.
    if (state_ == State::idle || state_ == State::recording) return;
    if (lastTranscript_.isEmpty()) setLastTranscript(transcript_);
    // The length is kept for a later retry, as the start time is cleared below. Clamping at 0
    // covers a wall clock set back during the session.
    if (sessionStart_.isValid())
        finishedDuration_ = std::max<double>(0, sessionStart_.msecsTo(Clock::shared().wallNow()) / 1000.0);
    saveCurrentToHistoryIfNeeded();
    // An error stays visible after the session is closed; only transcribing turns into idle.
    if (state_ == State::transcribing) setState(State::idle);
    setSessionStart({});
}

void MicrophoneListeningSession::saveCurrentToHistoryIfNeeded() {
    // Several paths call this, at the end, at the next start and at quitting; the flag lets the
    // first one with words save and the rest do nothing.
    if (savedToHistory_) return;
    const QString text = trimmed(lastTranscript_.isEmpty() ? transcript_ : lastTranscript_);
    // Returning before the flag is set leaves a session without words unsaved, so words that come
    // later can still be.
    if (text.isEmpty() || !sessionStart_.isValid()) return;
    savedToHistory_ = true;
    const double duration = std::max<double>(0, sessionStart_.msecsTo(Clock::shared().wallNow()) / 1000.0);
    const std::optional<QString> engine =
        lastEngineUsed_ ? std::optional(EngineKind::identifier(*lastEngineUsed_)) : std::nullopt;
    qCDebug(listenLog) << "saving the session to history:" << chunks_.chunkCount() << "chunks";
    savedEntry_ = HistoryEntry::make(text, duration, chunks_.chunkCount(), HistoryEntry::Source::listen, engine);
    emit readyForHistory(*savedEntry_);
}

void MicrophoneListeningSession::saveUnfinished() {
    // Comes first, because cancelling a live take below gives no final text: the settled words
    // already shown are what is saved.
    saveCurrentToHistoryIfNeeded();
    // The chunk being recorded is closed whole and stays on disk: the next start offers it.
    chunks_.stop();
    if (!liveSession_) return;
    // A live take's words are what was heard; its capture was kept only for the second pass.
    const std::optional<QString> capture = liveSession_->capturePath();
    // The path is copied above because this drops the session that holds it, and the file is
    // removed below only once the recorder has stopped writing to it.
    cancelLive();
    if (capture) QFile::remove(*capture);
}

QCoro::Task<void> MicrophoneListeningSession::flushNow() {
    QPointer<MicrophoneListeningSession> self(this);
    // A live take has no chunks to cut, and its words are shown as they settle.
    if (isLive_) co_return;
    Clock& clock = Clock::shared();
    const Clock::TimePoint deadline = clock.now() + 2500ms;
    // After the stop there is nothing left to cut, so this just waits for the session to leave
    // transcribing, checking each 20 ms for at most 2.5 seconds.
    if (state_ == State::transcribing) {
        while (self && state_ == State::transcribing && clock.now() < deadline) co_await clock.sleep(20ms);
        co_return;
    }
    if (state_ == State::recording && chunks_.isRecording()) {
        const quint64 gen = sessionGen_;
        // Read before the cut, so that the wait is for the chunk being closed and not for the one
        // recorded next.
        const int seq = chunks_.currentSeq();
        chunks_.cutNow();
        // The wait ends when the words are stored, when a new session begins or at the deadline. A
        // chunk that fails adds no segment, so it is waited for until the deadline; a silent one
        // adds an empty segment and ends the wait. The pointer is tested first, since the members
        // can be read only while the session exists.
        while (self && clock.now() < deadline && sessionGen_ == gen && !segments_.contains(seq))
            co_await clock.sleep(20ms);
    }
}

// ---- Live listening

void MicrophoneListeningSession::setLiveTexts(QString settled, QString volatileText) {
    // Settled live words go into transcript_, the field chunks fill too, so copying and saving
    // need no live case of their own.
    if (settled == transcript_ && volatileText == volatileText_) return;
    const int before = transcript_.split(u' ', Qt::SkipEmptyParts).size();
    transcript_ = std::move(settled);
    volatileText_ = std::move(volatileText);
    emit transcriptChanged();
    // Word counts only: what was said never goes to the log.
    if (const int words = transcript_.split(u' ', Qt::SkipEmptyParts).size(); words != before)
        qCDebug(listenLog) << "live: settled" << words << "words";
}

void MicrophoneListeningSession::showLiveWords(const QString& settled, const QString& volatileText) {
    // Words still being spoken: no full stop at their end, and the words that may still change
    // go on the sentence of the settled ones.
    using Place = OfflineFormatting::Place;
    constexpr TranscriptionEngineKind heardBy = TranscriptionEngineKind::systemSpeech;
    QString shown = WordPipeline::shape(settled.trimmed(), heardBy, Place{.startsSentence = true, .endsTake = false});
    // An empty text, or one ending in a stop, question or exclamation mark or a line break,
    // matches. After "Hello there." the moving words start a sentence; after "Hello there" they go
    // on with it.
    static const QRegularExpression sentenceEnd(QStringLiteral("(^|[.?!\\n]\\s*)$"));
    const bool newSentence = sentenceEnd.match(shown).hasMatch();
    QString moving = WordPipeline::shape(volatileText, heardBy, Place{.startsSentence = newSentence, .endsTake = false});
    // A mark just said goes on the settled words rather than after the space shown between.
    qsizetype marks = 0;
    while (marks < moving.size() && QStringView(u",.?!:").contains(moving[marks])) ++marks;
    // With "how are you" settled and "? fine" moving, the result is "how are you?" and "fine".
    // When nothing is settled yet the mark stays with the moving words.
    if (marks > 0 && !shown.isEmpty()) {
        shown += moving.left(marks);
        moving = moving.mid(marks).trimmed();
    }
    setLiveTexts(shown, moving);
}

QCoro::Task<void> MicrophoneListeningSession::startLive() {
    QPointer<MicrophoneListeningSession> self(this);
    resetSessionState();
    setSessionStart(Clock::shared().wallNow());
    // Taken after the reset, which raises the generation; taken before, it would never match and
    // the take would be dropped as stale.
    const quint64 gen = sessionGen_;

    // The take is kept for a second pass only when another engine is chosen to make one.
    std::optional<QString> capture;
    if (TranscriptionEngine* chosen = secondPassEngine()) {
        capture = SussoStorage::recordingPathIn(recordingsFolder_, QStringLiteral("live"));
        // The large engine loads while the user speaks rather than after the stop.
        chosen->prewarm();
    }
    // Held by this coroutine alone until it has started. If the check below returns early, letting
    // go of it cancels the take through its destructor.
    auto session = std::make_shared<LiveListenSession>(capture_, recognizer_);
    auto starting = session->start(engines_.language(), capture);
    Result<void> started = co_await std::move(starting);
    if (!self || gen != sessionGen_) co_return;

    if (started) {
        liveSession_ = std::move(session);
        connect(liveSession_.get(), &LiveListenSession::textChanged, this,
                [this](const QString& settled, const QString& volatileText) { showLiveWords(settled, volatileText); });
        // A live take sends its own levels to the meter, where chunk recording has the meter ask
        // for them in startLevelMonitoring.
        connect(liveSession_.get(), &LiveListenSession::levelChanged, &level_, &LevelMeter::feed);
        isLive_ = true;
        emit isLiveChanged();
        setLastEngineUsed(TranscriptionEngineKind::systemSpeech);
        setState(State::recording);
        co_return;
    }

    qCInfo(listenLog).noquote() << "live listening unavailable, using chunks:" << started.error().message;
    // The second reset and start time make the fallback a session of its own, so the time spent on
    // the failed live start doesn't count in its duration.
    resetSessionState();
    setSessionStart(Clock::shared().wallNow());
    if (!chunks_.start()) {
        setState(State::error, tr("The microphone could not start."));
        co_return;
    }
    setState(State::recording);
    startLevelMonitoring();
}

void MicrophoneListeningSession::stopLive() {
    // Taking the session out of the member hands it to finishLive, so a later cancelLive finds
    // nothing and can't cut off the final words. Its text signals stay connected until finishLive
    // has the answer, so the last utterance still shows as it settles.
    std::shared_ptr<LiveListenSession> session = std::move(liveSession_);
    liveSession_.reset();
    // Levels still on their way from the microphone are of no use now.
    disconnect(session.get(), &LiveListenSession::levelChanged, &level_, &LevelMeter::feed);
    isLive_ = false;
    emit isLiveChanged();
    // From here until finishLive sets idle, toggle does nothing, so no new session can be started
    // over the second pass by a key press.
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
    const QString heard = WordPipeline::shape(text, TranscriptionEngineKind::systemSpeech);
    // The live words are put in place before the second pass, so they are what remains if that
    // pass fails, hears nothing or has no engine.
    setLiveTexts(heard, {});
    setLastTranscript(heard);

    if (const std::optional<QString> capture = session->capturePath()) {
        auto replacing = replaceWithChosenEngine(*capture);
        co_await std::move(replacing);
        // Removed before the check, using only what this coroutine holds, so the capture file goes
        // even when the session object no longer exists.
        QFile::remove(*capture);
        if (!self || gen != sessionGen_) co_return;
    }
    // Saved after the second pass, so history gets its words when there are any, and before the
    // start time is cleared, without which nothing is saved.
    saveCurrentToHistoryIfNeeded();
    setSessionStart({});
    setState(State::idle);
}

QCoro::Task<void> MicrophoneListeningSession::replaceWithChosenEngine(QString path) {
    QPointer<MicrophoneListeningSession> self(this);
    TranscriptionEngine* engine = secondPassEngine();
    if (!engine || !engine->isAvailable()) co_return;
    const TranscriptionEngineKind kind = engine->id();
    // Asked directly rather than through hear, so silence comes back as a failure and the live
    // words stay.
    auto transcribing = speech_.transcribe(*engine, path, engines_.language());
    Result<QString> answer = co_await std::move(transcribing);
    if (!self) co_return;
    if (!answer) {
        qCInfo(listenLog).noquote() << "live second pass failed, keeping the live words:" << answer.error().message;
        co_return;
    }
    // The second pass goes without the tidy pass; an empty answer keeps the live words.
    const QString text = WordPipeline::shape(answer->trimmed(), kind).trimmed();
    if (text.isEmpty()) co_return;
    setLiveTexts(text, {});
    setLastTranscript(text);
    setLastEngineUsed(kind);
}

// Asked at the start, to decide on a capture file, and again after the stop. A change in Settings
// during the take therefore decides who makes the second pass, but can't create a capture that was
// not begun.
TranscriptionEngine* MicrophoneListeningSession::secondPassEngine() const {
    TranscriptionEngine* chosen = engines_.chosen();
    return chosen && chosen->id() != TranscriptionEngineKind::systemSpeech ? chosen : nullptr;
}

void MicrophoneListeningSession::cancelLive() {
    if (!liveSession_) return;
    // Disconnected before cancelling, so nothing the take sends while it stops reaches the texts
    // or the meter.
    disconnect(liveSession_.get(), nullptr, this, nullptr);
    disconnect(liveSession_.get(), nullptr, &level_, nullptr);
    liveSession_->cancel();
    liveSession_.reset();
}

// ---- Level

void MicrophoneListeningSession::startLevelMonitoring() {
    QPointer<MicrophoneListeningSession> self(this);
    // The meter asks through the guarded pointer, and gets no level once the session is gone.
    level_.start([self]() -> std::optional<float> { return self ? self->chunks_.averagePower() : std::nullopt; });
}

void MicrophoneListeningSession::stopLevelMonitoring() { level_.stop(); }
