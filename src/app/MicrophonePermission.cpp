#include "app/MicrophonePermission.h"

#include "platform/MicrophoneAccess.h"
#include "core/BlockingPool.h"

#include <QtConcurrent>
#include <QCoroFuture>

namespace MicrophonePermission {

QCoro::Task<bool> request(platform::MicrophoneAccess& microphone) {
    // Asking the sound server blocks for a moment; keep it off the main thread.
    platform::MicrophoneAccess* access = &microphone;
    // g++ 12 destroys temporaries inside an awaited expression twice: keep the future in a
    // local and await that.
    QFuture<bool> answer = QtConcurrent::run(&blockingPool(), [access] { return access->isAuthorised(); });
    const bool authorised = co_await answer;
    co_return authorised;
}

}  // namespace MicrophonePermission
