#pragma once

#include <QCoro/QCoroTask>

// Whether recording is allowed: the sound server answers and offers a source. The desktop
// has no prompt, so the answer comes at once.
namespace platform { class MicrophoneAccess; }

namespace MicrophonePermission {
QCoro::Task<bool> request(platform::MicrophoneAccess& access);
}
