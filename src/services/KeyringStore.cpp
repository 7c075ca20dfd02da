/*
 * Hands each call to the shared secret store under one fixed service name and logs a failure
 * before reporting it.
 */
#include "services/KeyringStore.h"

#include "core/Log.h"
#include "platform/SecretStore.h"

Result<std::optional<QString>> KeyringStore::get(const QString& account) const {
    auto result = store_->get(service, account);
    if (!result)
        qCWarning(keychainLog).noquote() << QStringLiteral("get %1 failed: %2").arg(account, result.error().message);
    // The error itself goes on to the caller; logging it does not use it up.
    return result;
}

bool KeyringStore::set(const QString& value, const QString& account) const {
    auto result = store_->set(service, account, value);
    // The reason ends in the log, so the caller learns only that it failed.
    if (!result) {
        qCWarning(keychainLog).noquote() << QStringLiteral("set %1 failed: %2").arg(account, result.error().message);
        return false;
    }
    return true;
}

bool KeyringStore::remove(const QString& account) const {
    auto result = store_->remove(service, account);
    if (!result) {
        qCWarning(keychainLog).noquote() << QStringLiteral("delete %1 failed: %2").arg(account, result.error().message);
        return false;
    }
    return true;
}
