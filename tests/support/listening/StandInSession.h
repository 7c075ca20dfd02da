#pragma once

#include "listening/ListeningSession.h"

#include <QDateTime>

// A listening session whose observable state a test sets by hand, with the property names of
// the real one, so the panel can be driven through every state without a microphone.
class StandInSession : public ListeningSession {
    Q_OBJECT
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString liveTranscript READ liveTranscript NOTIFY transcriptChanged)
    Q_PROPERTY(QString volatileText READ volatileText NOTIFY transcriptChanged)
    Q_PROPERTY(QString lastTranscript READ lastTranscript NOTIFY transcriptChanged)
    Q_PROPERTY(QString copyableText READ copyableText NOTIFY transcriptChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY isLiveChanged)
    Q_PROPERTY(QString lastChunkError READ lastChunkError NOTIFY lastChunkErrorChanged)
    Q_PROPERTY(double currentAudioLevel READ currentAudioLevel NOTIFY currentAudioLevelChanged)
    Q_PROPERTY(QString lastEngineName READ lastEngineName NOTIFY lastEngineUsedChanged)
    Q_PROPERTY(QDateTime sessionStart READ sessionStart NOTIFY sessionStartChanged)
    Q_PROPERTY(int failedChunkCount MEMBER failedChunks NOTIFY lastChunkErrorChanged)

public:
    using ListeningSession::ListeningSession;

    QString stateName() const { return stateName_; }
    QString errorText() const { return errorText_; }
    QString liveTranscript() const { return live_; }
    QString volatileText() const { return volatile_; }
    QString lastTranscript() const { return last_; }
    bool isLive() const { return isLive_; }
    QString lastChunkError() const { return chunkError_; }
    double currentAudioLevel() const { return level_; }
    QString lastEngineName() const { return engine_; }
    QDateTime sessionStart() const { return start_; }

    bool isRecording() const override { return stateName_ == QLatin1String("recording"); }
    Q_INVOKABLE void toggle() override { ++toggles; }
    QCoro::Task<void> flushNow() override { co_return; }
    QString copyableText() const override;
    Q_INVOKABLE void clearChunkError() { setChunkError({}); }
    Q_INVOKABLE void retryFailedChunks() { ++retries; }

    void setState(const QString& name, const QString& error = {});
    void setTexts(const QString& live, const QString& last = {}, const QString& volatileText = {});
    void setLive(bool live);
    void setChunkError(const QString& message);
    void setLevel(double level);
    void setEngine(const QString& name);
    void setSessionStart(const QDateTime& start);

    int toggles = 0;
    int retries = 0;
    // Parts whose recordings are kept for another try; set before setChunkError().
    int failedChunks = 0;

signals:
    void transcriptChanged();
    void isLiveChanged();
    void lastChunkErrorChanged();
    void currentAudioLevelChanged();
    void lastEngineUsedChanged();
    void sessionStartChanged();

private:
    QString stateName_ = QStringLiteral("idle");
    QString errorText_;
    QString live_;
    QString volatile_;
    QString last_;
    bool isLive_ = false;
    QString chunkError_;
    double level_ = 0;
    QString engine_;
    QDateTime start_;
};
