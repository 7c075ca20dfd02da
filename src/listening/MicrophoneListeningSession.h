#pragma once

#include "engines/TranscriptionEngine.h"
#include "history/HistoryEntry.h"
#include "listening/ChunkRecorder.h"
#include "listening/ListenMode.h"
#include "platform/LevelMeter.h"
#include "listening/ListeningSession.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <memory>
#include <optional>

namespace platform {
class AudioCapture;
class AudioRecorder;
class SpeechRecognizer;
struct Desktop;
}
class ListeningEngines;
class LiveListenSession;
class MicrophoneGate;
class SpeechScreen;
class WordPipeline;

// The one listening session. While it records, a ChunkRecorder cuts the microphone into chunks
// at the listen mode's interval; the session sends each chunk to the listening engine as soon as
// it is cut, and rebuilds the transcript in chunk order whatever order the answers come in. When
// every chunk has answered after a stop, the session is finished: its text becomes the last
// transcript and is announced for the history.
// In the live mode, System speech shows the words as they are spoken instead of chunks; when the
// user stops, the take is transcribed once more by the engine chosen in Settings, whose text
// replaces the live words when it has any. Main thread only.
class MicrophoneListeningSession : public ListeningSession {
    Q_OBJECT
    Q_PROPERTY(QString lastTranscript READ lastTranscript NOTIFY transcriptChanged)
    Q_PROPERTY(QString settledTranscript READ settledTranscript NOTIFY transcriptChanged)
    Q_PROPERTY(QString latestChunk READ latestChunk NOTIFY transcriptChanged)
    Q_PROPERTY(QString lastEngineUsed READ lastEngineIdentifier NOTIFY lastEngineUsedChanged)

public:
    using State = ListeningSession::State;

    static QString micDenied() { return tr("Microphone permission denied — check your sound settings"); }
    static QString nothingCanHear() { return tr("Nothing can hear you yet. Pick an engine in Settings ▸ Transcription."); }

    // Records from the desktop's microphone once `microphone` allows it, and listens live with
    // the desktop's recogniser where it has one. `engines` answers which engine hears what,
    // `speech` keeps chunks with no speech from them, and `words` makes each answer and the live
    // words what the user gets; chunks and live takes are recorded in `recordingsFolder`. All
    // must outlive the session.
    MicrophoneListeningSession(const platform::Desktop& desktop, const ListeningEngines& engines, MicrophoneGate& microphone,
                               const SpeechScreen& speech, const WordPipeline& words, QString recordingsFolder,
                               QObject* parent = nullptr);
    ~MicrophoneListeningSession() override;

    // ListeningSession
    State state() const override { return state_; }
    QString errorText() const override { return errorText_; }
    QString liveTranscript() const override { return transcript_; }
    QString volatileText() const override { return volatileText_; }
    QString copyableText() const override;
    bool isLive() const override { return isLive_; }
    QString lastChunkErrorText() const override { return lastChunkError_.value_or(QString()); }
    int failedChunkCount() const override { return int(failedChunks_.size()); }
    double currentAudioLevel() const override { return level_.level(); }
    QString lastEngineName() const override;
    QDateTime sessionStart() const override { return sessionStart_; }
    void toggle() override;
    QCoro::Task<void> flushNow() override;
    // At quit: what was heard goes to the history. A live take's capture, kept only for the
    // second pass, goes; a chunk still recording is closed and stays, offered at the next start.
    void saveUnfinished() override;
    void clearChunkError() override;
    // The kept recordings of failed chunks go to the listening engine resolved now (the one
    // chosen in Settings, or another that is ready); what they answer takes its place in the
    // transcript, and in the history once the session is over.
    void retryFailedChunks() override;

    // For the log and the tests: "idle", "recording", "transcribing", "error".
    QString stateName() const;
    QString lastTranscript() const { return lastTranscript_; }
    QString settledTranscript() const { return settledTranscript_; }
    QString latestChunk() const { return latestChunk_; }
    const std::optional<QString>& lastChunkError() const { return lastChunkError_; }
    std::optional<TranscriptionEngineKind> lastEngineUsed() const { return lastEngineUsed_; }
    QString lastEngineIdentifier() const;
    // Chunks started in this session.
    int chunkCount() const { return chunks_.chunkCount(); }
    // Chunks sent and not yet answered.
    int pendingChunks() const { return pendingShips_; }

    QCoro::Task<void> start();
    Q_INVOKABLE void stop();

signals:
    // A finished session for the history: a new entry, or one with the id of an entry announced
    // before (a session whose failed parts were heard on a second try).
    void readyForHistory(const HistoryEntry& entry);

private:
    void setState(State state, QString errorText = {});
    void setLastChunkError(std::optional<QString> message);
    void setLastEngineUsed(std::optional<TranscriptionEngineKind> kind);
    void setSessionStart(QDateTime start);
    void setChunkTexts(QString transcript, QString settled, QString latest);
    void setLastTranscript(QString text);
    void resetSessionState();
    QCoro::Task<void> shipChunk(QString path, int seq, quint64 gen);
    // A chunk's words: none for a chunk with no speech, which no engine hears.
    QCoro::Task<Result<QString>> hear(TranscriptionEngine& engine, QString path, QString language) const;
    void rebuildTranscript();
    void finalizeSessionIfDone();
    void saveCurrentToHistoryIfNeeded();
    void keepFailedChunk(const QString& path, int seq, quint64 gen);
    QCoro::Task<void> retryChunks();
    void saveRetriedToHistory();
    QCoro::Task<void> startLive();
    void stopLive();
    QCoro::Task<void> finishLive(std::shared_ptr<LiveListenSession> session, quint64 gen);
    QCoro::Task<void> replaceWithChosenEngine(QString path);
    void setLiveTexts(QString settled, QString volatileText);
    void showLiveWords(const QString& settled, const QString& volatileText);
    // The engine that hears a live take again: the one chosen in Settings, unless that is
    // System speech, which already heard it.
    TranscriptionEngine* secondPassEngine() const;
    void cancelLive();
    void startLevelMonitoring();
    void stopLevelMonitoring();

    const ListeningEngines& engines_;
    MicrophoneGate& microphone_;
    const SpeechScreen& speech_;
    const WordPipeline& words_;
    const QString recordingsFolder_;
    platform::AudioCapture& capture_;
    platform::SpeechRecognizer* recognizer_;
    State state_ = State::idle;
    QString errorText_;
    QString lastTranscript_;
    // The words so far: the chunks' answers in order, or the live recogniser's settled words.
    QString transcript_;
    // Live words that may still change.
    QString volatileText_;
    // The chunks' answers before the latest one, and the latest one.
    QString settledTranscript_;
    QString latestChunk_;
    bool isLive_ = false;
    std::optional<QString> lastChunkError_;
    std::optional<TranscriptionEngineKind> lastEngineUsed_;
    QDateTime sessionStart_;

    ChunkRecorder chunks_;
    std::shared_ptr<LiveListenSession> liveSession_;
    QMap<int, QString> segments_;
    int pendingShips_ = 0;
    quint64 sessionGen_ = 0;
    bool starting_ = false;
    bool savedToHistory_ = false;
    // The history entry this session was saved as, so a retried part updates it.
    std::optional<HistoryEntry> savedEntry_;
    double finishedDuration_ = 0;
    QMap<int, QString> failedChunks_;
    bool retrying_ = false;
    LevelMeter level_;
};
