#include "services/KeyringStore.h"

#include "core/Log.h"
#include "platform/Seam.h"
#include "platform/SecretStore.h"

namespace KeyringStore {

Result<std::optional<QString>> get(const QString& account) {
    auto result = platform::get<platform::SecretStore>().get(service, account);
    if (!result)
        qCWarning(keychainLog).noquote() << QStringLiteral("get %1 failed: %2").arg(account, result.error().message);
    return result;
}

bool set(const QString& value, const QString& account) {
    auto result = platform::get<platform::SecretStore>().set(service, account, value);
    if (!result) {
        qCWarning(keychainLog).noquote() << QStringLiteral("set %1 failed: %2").arg(account, result.error().message);
        return false;
    }
    return true;
}

bool remove(const QString& account) {
    auto result = platform::get<platform::SecretStore>().remove(service, account);
    if (!result) {
        qCWarning(keychainLog).noquote() << QStringLiteral("delete %1 failed: %2").arg(account, result.error().message);
        return false;
    }
    return true;
}

}  // namespace KeyringStore
