#include "app/services/MicrophonePermission.h"

#include "platform/MicrophoneAccess.h"
#include "platform/Seam.h"

#include <QtConcurrent>
#include <QCoroFuture>

namespace MicrophonePermission {

QCoro::Task<bool> request() {
    // Asking the sound server blocks for a moment; keep it off the main thread.
    platform::MicrophoneAccess* access = platform::slot<platform::MicrophoneAccess>().get();
    if (!access) co_return false;
    // g++ 12 destroys captured temporaries of a `co_return co_await` twice: await into a local.
    const bool authorised = co_await QtConcurrent::run([access] { return access->isAuthorised(); });
    co_return authorised;
}

}  // namespace MicrophonePermission
