#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

// The listening session as the app, the panel and the bot see it: a typed state that views
// bind to, and the few things they ask of it. The session itself implements this; tests drive
// the app and the panel with stand-ins.
class ListeningSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString liveTranscript READ liveTranscript NOTIFY transcriptChanged)
    Q_PROPERTY(QString volatileText READ volatileText NOTIFY transcriptChanged)
    Q_PROPERTY(QString copyableText READ copyableText NOTIFY transcriptChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY isLiveChanged)
    Q_PROPERTY(QString lastChunkError READ lastChunkErrorText NOTIFY lastChunkErrorChanged)
    Q_PROPERTY(int failedChunkCount READ failedChunkCount NOTIFY failedChunksChanged)
    Q_PROPERTY(double currentAudioLevel READ currentAudioLevel NOTIFY currentAudioLevelChanged)
    Q_PROPERTY(QString lastEngineName READ lastEngineName NOTIFY lastEngineUsedChanged)
    Q_PROPERTY(QDateTime sessionStart READ sessionStart NOTIFY sessionStartChanged)

public:
    enum class State { idle, recording, transcribing, error };
    Q_ENUM(State)

    using QObject::QObject;

    virtual State state() const = 0;
    bool isRecording() const { return state() == State::recording; }
    // The sentence while the state is the error case.
    virtual QString errorText() const { return {}; }
    // The words so far: settled chunks, or the live recogniser's settled words.
    virtual QString liveTranscript() const { return {}; }
    // Live words that may still change.
    virtual QString volatileText() const { return {}; }
    // The transcript as it would be copied now.
    virtual QString copyableText() const = 0;
    virtual bool isLive() const { return false; }
    // The last chunk that failed while recording went on; empty when none.
    virtual QString lastChunkErrorText() const { return {}; }
    // Chunks whose recordings are kept for another try.
    virtual int failedChunkCount() const { return 0; }
    // The smoothed microphone level, 0…1.
    virtual double currentAudioLevel() const { return 0; }
    // The engine that answered last, by its display name.
    virtual QString lastEngineName() const { return {}; }
    // When the session under way started; invalid when none is.
    virtual QDateTime sessionStart() const { return {}; }

    // Starts a session from idle or error, stops one that records, and does nothing while a
    // finished session is still transcribing.
    Q_INVOKABLE virtual void toggle() = 0;
    // Cuts the current chunk and waits briefly for the answers still out.
    virtual QCoro::Task<void> flushNow() = 0;
    // Saves what a session that has not finished has heard so far (the app is quitting).
    virtual void saveUnfinished() {}
    Q_INVOKABLE virtual void clearChunkError() {}
    // Sends the kept recordings of failed chunks to an engine again.
    Q_INVOKABLE virtual void retryFailedChunks() {}

signals:
    void stateChanged();
    void transcriptChanged();
    void isLiveChanged();
    void lastChunkErrorChanged();
    void failedChunksChanged();
    void currentAudioLevelChanged();
    void lastEngineUsedChanged();
    void sessionStartChanged();
};
