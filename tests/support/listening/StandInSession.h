#pragma once

#include "listening/ListeningSession.h"

#include <QDateTime>

// A listening session whose observable state a test sets by hand, so the panel can be driven
// through every state without a microphone.
class StandInSession : public ListeningSession {
    Q_OBJECT

public:
    using ListeningSession::ListeningSession;

    State state() const override { return state_; }
    QString errorText() const override { return errorText_; }
    QString liveTranscript() const override { return live_; }
    QString volatileText() const override { return volatile_; }
    QString lastTranscript() const { return last_; }
    bool isLive() const override { return isLive_; }
    QString lastChunkErrorText() const override { return chunkError_; }
    int failedChunkCount() const override { return failedChunks; }
    double currentAudioLevel() const override { return level_; }
    QString lastEngineName() const override { return engine_; }
    QDateTime sessionStart() const override { return start_; }

    void toggle() override { ++toggles; }
    QCoro::Task<void> flushNow() override {
        ++flushes;
        co_return;
    }
    QString copyableText() const override;
    void clearChunkError() override { setChunkError({}); }
    void retryFailedChunks() override { ++retries; }

    void setState(State state, const QString& error = {});
    // "idle", "recording", "transcribing" or "error".
    void setState(const QString& name, const QString& error = {});
    void setTexts(const QString& live, const QString& last = {}, const QString& volatileText = {});
    void setLive(bool live);
    void setChunkError(const QString& message);
    void setLevel(double level);
    void setEngine(const QString& name);
    void setSessionStart(const QDateTime& start);

    int toggles = 0;
    int flushes = 0;
    int retries = 0;
    // Parts whose recordings are kept for another try; set before setChunkError().
    int failedChunks = 0;

private:
    State state_ = State::idle;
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
