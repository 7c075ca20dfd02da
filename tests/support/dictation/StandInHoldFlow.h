#pragma once

#include "dictation/HoldFlow.h"

#include <QStringList>

// A hold flow whose state a test sets by hand: it notes the presses it is given, and records,
// fails and recovers when told.
class StandInHoldFlow : public HoldFlow {
public:
    using HoldFlow::HoldFlow;

    void begin() override { calls << QStringLiteral("begin"); }
    void end() override { calls << QStringLiteral("end"); }
    bool isRecording() const override { return recording_; }
    QString keptRecording() const override { return failure() ? kept : QString(); }

    void record(bool on) {
        setFailure(std::nullopt);
        recording_ = on;
        emit stateChanged();
    }
    void fail(const QString& message, ErrorCode why = ErrorCode::engineFailed) {
        setFailure(Failure{message, why});
        recording_ = false;
        emit stateChanged();
    }
    void recover() {
        setFailure(std::nullopt);
        emit stateChanged();
    }

    // "begin" and "end", as the presses came.
    QStringList calls;
    // The recording offered for another try while failed.
    QString kept;

private:
    bool recording_ = false;
};
