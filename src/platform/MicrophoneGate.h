#pragma once

#include <QCoro/QCoroTask>

// Whether the microphone may be recorded, asked without holding the main thread.
class MicrophoneGate {
public:
    virtual ~MicrophoneGate() = default;
    virtual QCoro::Task<bool> request() = 0;
};
