#pragma once

#include "dictation/HoldFlow.h"
#include "dictation/HoldFlowServices.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <memory>

class HoldTake;

// Hold-to-dictate: the hotkey down records, the hotkey up transcribes the take with the engine
// for dictation, tidies the words, saves them to history and puts them at the cursor.
// Main thread only.
class PasteDictation : public HoldFlow {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(double audioLevel READ audioLevel NOTIFY audioLevelChanged)
public:
    enum class State { idle, recording, transcribing, injecting, error };
    Q_ENUM(State)

    static inline const QString errorDomain = QStringLiteral("Susso.PasteDictation");

    explicit PasteDictation(HoldFlowServices services, QObject* parent = nullptr);
    ~PasteDictation() override;

    void begin() override;
    void end() override;
    void cancel() override;
    bool isRecording() const override { return state_ == State::recording; }
    std::optional<QString> errorMessage() const override;
    QString keptRecording() const override { return state_ == State::error ? keptRecording_ : QString(); }

    State state() const { return state_; }
    // The sentence while the state is the error case; empty otherwise.
    QString errorText() const { return errorText_; }
    // The smoothed microphone level, 0…1, while recording (falling to 0 after).
    double audioLevel() const { return audioLevel_; }

signals:
    void audioLevelChanged();

private:
    QCoro::Task<void> startRecording(quint64 generation);
    QCoro::Task<void> transcribeTake(QString path, double duration);
    void setState(State state, const QString& errorText = {});
    void fail(const QString& message) { setState(State::error, message); }
    void setAudioLevel(double level);
    void startLevelMonitoring();
    void stopLevelMonitoring();
    QCoro::Task<void> decayLevel(quint64 decay);

    HoldFlowServices services_;
    State state_ = State::idle;
    QString errorText_;
    QString keptRecording_;
    double audioLevel_ = 0;
    std::unique_ptr<HoldTake> take_;
    QTimer levelTimer_;
    quint64 beginGeneration_ = 0;
    quint64 decayGeneration_ = 0;
    bool endRequested_ = false;
};
