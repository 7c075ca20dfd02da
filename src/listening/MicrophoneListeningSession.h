#pragma once

#include "engines/TranscriptionEngine.h"
#include "history/HistoryEntry.h"
#include "platform/LevelMeter.h"
#include "listening/ListenMode.h"
#include "listening/ListeningSession.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class AudioCapture;
class AudioRecorder;
class MicrophoneAccess;
class SpeechRecognizer;
struct Desktop;
}
class LiveListenSession;
class TranscriptionSettings;

// The one listening session. While it records it cuts the microphone into chunks at the listen
// mode's interval (the hand-over between two chunk recorders is exact to the sample), sends each
// chunk to the listening engine as soon as it is cut, and rebuilds the transcript in chunk order
// whatever order the answers come in. When every chunk has answered after a stop, the session is
// finished: its text becomes the last transcript and is saved to the history.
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

    // What the session reaches outside itself. Each has a working default; tests replace them.
    struct Services {
        // Whether the microphone may be recorded (asked off the main thread by the default).
        std::function<QCoro::Task<bool>()> requestMicPermission;
        // The engine for listening, resolved afresh for every chunk.
        std::function<TranscriptionEngine*()> listeningEngine;
        // The language code passed to the engine.
        std::function<QString()> language;
        // The tidy pass over every chunk's text; whatever it answers is used.
        std::function<QCoro::Task<QString>(QString)> clean;
        // Keeps a finished session: adds the entry, or replaces the one with its id (a session
        // whose failed parts were heard on a second try). Left empty, nothing is kept.
        std::function<void(const HistoryEntry&)> saveToHistory;
        // Seconds to the next cut, looked up before every wait.
        std::function<double()> chunkInterval;
        // A new chunk file's path.
        std::function<QString(int seq)> chunkPath;
        // The listen mode that can run now.
        std::function<ListenMode()> listenMode;
        // The engine chosen in Settings, and the engine of a kind (null when there is none):
        // live listening's second pass.
        std::function<TranscriptionEngineKind()> chosenEngine;
        std::function<TranscriptionEngine*(TranscriptionEngineKind)> engineOf;
        // The path of a live take's capture file.
        std::function<QString()> capturePath;
        // Loads an engine ahead of its first answer (the large engine, when it will listen).
        std::function<void(TranscriptionEngine&)> prewarm;
    };

    // Every service left empty in `services` takes its default; the defaults pick engines with
    // `selection` (which must outlive them) and ask `microphone` whether it may record.
    static Services withDefaults(Services services, const TranscriptionSettings& selection,
                                 std::shared_ptr<platform::MicrophoneAccess> microphone);

    static inline const QString micDenied =
        QStringLiteral("Microphone permission denied — check your sound settings");
    static inline const QString nothingCanHear =
        QStringLiteral("Nothing can hear you yet. Pick an engine in Settings ▸ Transcription.");

    // Records from the desktop's microphone; listens live with its recogniser, where it has one.
    MicrophoneListeningSession(const platform::Desktop& desktop, Services services, const TranscriptionSettings& selection,
                QObject* parent = nullptr);
    ~MicrophoneListeningSession() override;

    static Services defaultServices(const TranscriptionSettings& selection,
                                    std::shared_ptr<platform::MicrophoneAccess> microphone);

    // ListeningSession
    State state() const override { return state_; }
    QString errorText() const override { return errorText_; }
    QString liveTranscript() const override { return liveTranscript_; }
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
    int chunkCount() const { return nextSeq_; }
    // Chunks sent and not yet answered.
    int pendingChunks() const { return pendingShips_; }

    QCoro::Task<void> start();
    Q_INVOKABLE void stop();

private:
    void setState(State state, QString errorText = {});
    void setLastChunkError(std::optional<QString> message);
    void setLastEngineUsed(std::optional<TranscriptionEngineKind> kind);
    void setSessionStart(QDateTime start);
    void setTexts(QString live, QString settled, QString latest);
    void setLastTranscript(QString text);
    void resetSessionState();
    Result<void> startNewChunk();
    void scheduleChunkLoop();
    QCoro::Task<void> chunkLoop(quint64 loopId);
    void rotateChunk();
    QCoro::Task<void> shipChunk(QString path, int seq, quint64 gen);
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
    void cancelLive();
    void startLevelMonitoring();
    void stopLevelMonitoring();

    Services services_;
    platform::AudioCapture& capture_;
    platform::SpeechRecognizer* recognizer_;
    State state_ = State::idle;
    QString errorText_;
    QString lastTranscript_;
    QString liveTranscript_;
    QString volatileText_;
    QString settledTranscript_;
    QString latestChunk_;
    bool isLive_ = false;
    std::optional<QString> lastChunkError_;
    std::optional<TranscriptionEngineKind> lastEngineUsed_;
    QDateTime sessionStart_;

    std::unique_ptr<platform::AudioRecorder> recorder_;
    std::shared_ptr<LiveListenSession> liveSession_;
    QString currentPath_;
    int currentSeq_ = 0;
    int nextSeq_ = 0;
    QMap<int, QString> segments_;
    int pendingShips_ = 0;
    quint64 sessionGen_ = 0;
    quint64 loopId_ = 0;
    bool starting_ = false;
    bool savedToHistory_ = false;
    // The history entry this session was saved as, so a retried part updates it.
    std::optional<HistoryEntry> savedEntry_;
    double finishedDuration_ = 0;
    QMap<int, QString> failedChunks_;
    bool retrying_ = false;
    LevelMeter level_;
};
