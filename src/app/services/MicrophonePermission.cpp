#include "app/services/MicrophonePermission.h"

#include "platform/MicrophoneAccess.h"
#include "platform/Seam.h"

#include <QtConcurrent>
#include <QCoroFuture>

namespace MicrophonePermission {

QCoro::Task<bool> request() {
    // Asking the sound server blocks for a moment; keep it off the main thread.
    auto access = platform::slot<platform::MicrophoneAccess>();
    if (!access) co_return false;
    co_return co_await QtConcurrent::run([access] { return access->isAuthorised(); });
}

}  // namespace MicrophonePermission
