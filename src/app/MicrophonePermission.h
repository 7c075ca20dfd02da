#pragma once

#include <QCoro/QCoroTask>

namespace platform { class MicrophoneAccess; }

// Whether recording is allowed: the sound server answers and offers a source. The desktop
// has no prompt, so the answer comes at once.
namespace MicrophonePermission {
QCoro::Task<bool> request(platform::MicrophoneAccess& microphone);
}
