#pragma once

#include "dictation/HoldFlow.h"
#include "dictation/HoldFlowServices.h"

#include <QCoro/QCoroTask>
#include <memory>

class HistoryStore;
class HoldTake;
class TakePieces;
class WordsWhileHeld;
class PendingSelection;
namespace platform {
class AudioCapture;
class Clipboard;
class SelectionReader;
class SyntheticInput;
struct Desktop;
}

// Hold-to-rewrite: with text selected, the hotkey down records a spoken instruction; the hotkey
// up transcribes it, sends selection and instruction to a chat model (OpenAI's, or the user's
// own server's), and pastes the answer over the still-selected text. History keeps the text as it was. Main thread only.
class ReplaceSelection : public HoldFlow {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString heardSoFar READ heardSoFar NOTIFY heardSoFarChanged)
public:
    enum class State { idle, recording, processing, error };
    Q_ENUM(State)

    static inline const QString errorDomain = QStringLiteral("Susso.ReplaceSelection");
    static const QString rewriteInstructions;
    // The one message sent to the chat model.
    static QString prompt(const QString& selection, const QString& instruction);

    // Records from the desktop's microphone and reads the selection from it (the highlighted
    // text, or a copy through its clipboard and keys). Finished rewrites are saved to `history`.
    ReplaceSelection(const platform::Desktop& desktop, HoldFlowServices services, HistoryStore& history,
                     QObject* parent = nullptr);
    ~ReplaceSelection() override;

    void begin() override;
    void end() override;
    void cancel() override;
    bool isRecording() const override { return state_ == State::recording; }
    QString heardSoFar() const override;

    State state() const { return state_; }
    QString errorText() const { return failure() ? failure()->text : QString(); }
    // The selection read at the press, kept until the rewrite is done or abandoned.
    std::optional<QString> capturedSelection() const { return capturedSelection_; }

private:
    QCoro::Task<void> startRecording(quint64 generation);
    QCoro::Task<void> rewrite(QString path, std::unique_ptr<TakePieces> pieces,
                                     std::unique_ptr<WordsWhileHeld> held);
    static QCoro::Task<void> readSelection(platform::SelectionReader& reader, std::shared_ptr<PendingSelection> pending);
    void setState(State state, const QString& errorText = {}, ErrorCode code = ErrorCode::none);
    void fail(const QString& message, ErrorCode code) { setState(State::error, message, code); }
    std::optional<Failure> chatRefusal() const;

    platform::AudioCapture& capture_;
    platform::SelectionReader& selection_;
    const std::shared_ptr<platform::Clipboard> clipboard_;
    const std::shared_ptr<platform::SyntheticInput> input_;
    HoldFlowServices services_;
    HistoryStore& history_;
    State state_ = State::idle;
    std::optional<QString> capturedSelection_;
    // The highlighted text being read for the hold in progress.
    std::shared_ptr<PendingSelection> pendingSelection_;
    std::unique_ptr<HoldTake> take_;
    std::unique_ptr<TakePieces> pieces_;  // a long take heard while it records
    std::unique_ptr<WordsWhileHeld> held_;
    quint64 beginGeneration_ = 0;
    bool endRequested_ = false;
};
