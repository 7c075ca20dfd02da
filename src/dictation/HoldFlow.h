#pragma once

#include "core/Error.h"
#include "dictation/HoldFlowServices.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <optional>

// One hold-to-do flow (dictate, rewrite) as the hub sees it: begin on key down, end on key up,
// and an observable state whose error case carries the sentence shown to the user.
class HoldFlow : public QObject {
    Q_OBJECT
public:
    // What a failure is, so the app can offer the way out (Settings, how to let Susso type)
    // by the code, never by the words of the sentence.
    enum class ErrorCode {
        none,
        nothingCanHear,         // no engine is ready
        needsKey,               // a key is missing or refused
        typingNotAllowed,       // the desktop does not let Susso press keys
        microphoneDenied,
        recorderFailed,
        nothingSelected,
        engineFailed,
        rewriteFailed,
        nothingHeard,           // the take held no speech
    };
    Q_ENUM(ErrorCode)

    using QObject::QObject;

    virtual void begin() = 0;
    virtual void end() = 0;
    // Drops a recording in progress without doing anything with it; work already past the
    // recording goes on.
    virtual void cancel() {}
    virtual bool isRecording() const = 0;
    // A failure as the user reads it, with its code.
    struct Failure {
        QString text;
        ErrorCode code = ErrorCode::none;
        bool operator==(const Failure&) const = default;
    };
    static QString nothingCanHearText() {
        return QCoreApplication::translate("HoldFlow", "Nothing can hear you yet. Pick an engine in Settings ▸ Transcription.");
    }

    // The message while the state is the error case; nothing otherwise.
    virtual std::optional<QString> errorMessage() const {
        return failure_ ? std::optional(failure_->text) : std::nullopt;
    }
    // The code of that error; none while there is no error.
    virtual ErrorCode errorCode() const { return failure_ ? failure_->code : ErrorCode::none; }
    // The code for an engine's or a client's failure: a missing or refused key asks for Settings.
    static ErrorCode codeOf(const Error& error, ErrorCode otherwise);
    // While the state is the error case: the recording kept because no engine could transcribe
    // it (a path), for the user to try again; empty when there is none.
    virtual QString keptRecording() const { return {}; }
    // The smoothed microphone level, 0…1, while recording (falling to 0 after); 0 for a flow
    // that does not meter.
    virtual double audioLevel() const { return 0; }
    // The words heard so far while the key is held, for an engine that hears the take as it is
    // recorded; empty otherwise, and once the key is up.
    virtual QString heardSoFar() const { return {}; }

protected:
    // The checks a press makes before anything records: some engine can hear, and Susso may
    // type here (asked again when it may not). Nothing when the press may go on.
    static std::optional<Failure> refusal(const HoldFlowServices& services);
    // Remembers the failure of the error state (nothing in any other); true when it changed.
    bool setFailure(std::optional<Failure> failure);
    const std::optional<Failure>& failure() const { return failure_; }

signals:
    // Emitted only when the state really changes.
    void stateChanged();
    void audioLevelChanged();
    void heardSoFarChanged();

private:
    std::optional<Failure> failure_;
};
