#include "services/KeyringStore.h"

#include "core/Log.h"
#include "platform/SecretStore.h"

#include <mutex>

namespace {

std::mutex bindingLock;
std::shared_ptr<platform::SecretStore> bound;

// Keys are read from worker threads as well as the main one.
std::shared_ptr<platform::SecretStore> store() {
    std::lock_guard lock(bindingLock);
    if (!bound) qFatal("No secret store is bound to the keyring");
    return bound;
}

}  // namespace

namespace KeyringStore {

void bind(std::shared_ptr<platform::SecretStore> store) {
    std::lock_guard lock(bindingLock);
    bound = std::move(store);
}

Result<std::optional<QString>> get(const QString& account) {
    auto result = store()->get(service, account);
    if (!result)
        qCWarning(keychainLog).noquote() << QStringLiteral("get %1 failed: %2").arg(account, result.error().message);
    return result;
}

bool set(const QString& value, const QString& account) {
    auto result = store()->set(service, account, value);
    if (!result) {
        qCWarning(keychainLog).noquote() << QStringLiteral("set %1 failed: %2").arg(account, result.error().message);
        return false;
    }
    return true;
}

bool remove(const QString& account) {
    auto result = store()->remove(service, account);
    if (!result) {
        qCWarning(keychainLog).noquote() << QStringLiteral("delete %1 failed: %2").arg(account, result.error().message);
        return false;
    }
    return true;
}

}  // namespace KeyringStore
