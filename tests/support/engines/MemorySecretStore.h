/*
 * Keeps secrets in one hash under the service and account joined by a slash, with a mutex held for
 * each call.
 */
#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QMutex>

// A keyring in memory, for tests that need API keys.
class MemorySecretStore : public platform::SecretStore {
public:
    Result<std::optional<QString>> get(const QString& service, const QString& account) override {
        QMutexLocker lock(&mutex_);
        const auto it = items_.constFind(service + u'/' + account);
        // A missing key is a success holding no value, which differs from a stored empty string.
        if (it == items_.constEnd()) return std::optional<QString>();
        return std::optional<QString>(*it);
    }
    Result<void> set(const QString& service, const QString& account, const QString& value) override {
        QMutexLocker lock(&mutex_);
        // An existing value is replaced.
        items_.insert(service + u'/' + account, value);
        return {};
    }
    Result<void> remove(const QString& service, const QString& account) override {
        QMutexLocker lock(&mutex_);
        // Removing an absent key also succeeds.
        items_.remove(service + u'/' + account);
        return {};
    }

private:
    QMutex mutex_;
    QHash<QString, QString> items_;
};
