#pragma once

#include "platform/MicrophoneGate.h"

#include <QCoro/QCoroTask>

namespace platform { class MicrophoneAccess; }

// Whether recording is allowed: the sound server answers and offers a source. The desktop
// has no prompt, so the answer comes at once.
namespace MicrophonePermission {
QCoro::Task<bool> request(platform::MicrophoneAccess& microphone);
}

// The same question, as the hold flows ask it.
class SoundServerMicrophone : public MicrophoneGate {
public:
    explicit SoundServerMicrophone(platform::MicrophoneAccess& microphone) : microphone_(microphone) {}
    QCoro::Task<bool> request() override { return MicrophonePermission::request(microphone_); }

private:
    platform::MicrophoneAccess& microphone_;
};
