#pragma once

#include "dictation/HoldFlow.h"
#include "dictation/HoldFlowServices.h"

#include <QCoro/QCoroTask>
#include "platform/LevelMeter.h"

#include <QTimer>
#include <memory>

class HistoryStore;
class HoldTake;
class TakePieces;
class WordsWhileHeld;
namespace platform {
class AudioCapture;
class Clipboard;
struct Desktop;
}

// Hold-to-dictate: the hotkey down records, the hotkey up transcribes the take with the engine
// for dictation, tidies the words, saves them to history and puts them at the cursor.
// Main thread only.
class PasteDictation : public HoldFlow {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString heardSoFar READ heardSoFar NOTIFY heardSoFarChanged)
    Q_PROPERTY(double audioLevel READ audioLevel NOTIFY audioLevelChanged)
public:
    enum class State { idle, recording, transcribing, injecting, error };
    Q_ENUM(State)

    static inline const QString errorDomain = QStringLiteral("Susso.PasteDictation");

    // Records from the desktop's microphone; words that can't be put at the cursor wait on its
    // clipboard. Finished dictations are saved to `history`.
    PasteDictation(const platform::Desktop& desktop, HoldFlowServices services, HistoryStore& history,
                   QObject* parent = nullptr);
    ~PasteDictation() override;

    void begin() override;
    void end() override;
    void cancel() override;
    bool isRecording() const override { return state_ == State::recording; }
    QString keptRecording() const override { return state_ == State::error ? keptRecording_ : QString(); }

    State state() const { return state_; }
    // The sentence while the state is the error case; empty otherwise.
    QString errorText() const { return failure() ? failure()->text : QString(); }
    // The smoothed microphone level, 0…1, while recording (falling to 0 after).
    double audioLevel() const override { return level_.level(); }
    QString heardSoFar() const override;

private:
    QCoro::Task<void> startRecording(quint64 generation);
    QCoro::Task<void> transcribeTake(QString path, double duration, std::unique_ptr<TakePieces> pieces,
                                     std::unique_ptr<WordsWhileHeld> held);
    void setState(State state, const QString& errorText = {}, ErrorCode code = ErrorCode::none);
    void fail(const QString& message, ErrorCode code) { setState(State::error, message, code); }
    void startLevelMonitoring();

    platform::AudioCapture& capture_;
    const std::shared_ptr<platform::Clipboard> clipboard_;
    HoldFlowServices services_;
    HistoryStore& history_;
    State state_ = State::idle;
    QString keptRecording_;
    std::unique_ptr<HoldTake> take_;
    std::unique_ptr<TakePieces> pieces_;  // a long take heard while it records
    std::unique_ptr<WordsWhileHeld> held_;
    LevelMeter level_;
    quint64 beginGeneration_ = 0;
    bool endRequested_ = false;
};
