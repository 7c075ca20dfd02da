#pragma once

#include <QObject>
#include <QString>
#include <optional>

// One hold-to-do flow (dictate, rewrite) as the hub sees it: begin on key down, end on key up,
// and an observable state whose error case carries the sentence shown to the user.
class HoldFlow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void begin() = 0;
    virtual void end() = 0;
    // Drops a recording in progress without doing anything with it; work already past the
    // recording goes on.
    virtual void cancel() {}
    virtual bool isRecording() const = 0;
    // The message while the state is the error case; nothing otherwise.
    virtual std::optional<QString> errorMessage() const = 0;
    // While the state is the error case: the recording kept because no engine could transcribe
    // it (a path), for the user to try again; empty when there is none.
    virtual QString keptRecording() const { return {}; }

signals:
    // Emitted only when the state really changes.
    void stateChanged();
};
