#pragma once

#include "core/Error.h"

#include <QString>
#include <memory>
#include <optional>

namespace platform { class SecretStore; }

// Raw access to the keyring items of the service "com.orvane.susso", in the desktop's secret
// store. Failures are logged with the account and the reason, never with the value. Any thread.
class KeyringStore {
public:
    static inline const QString service = QStringLiteral("com.orvane.susso");

    explicit KeyringStore(std::shared_ptr<platform::SecretStore> store) : store_(std::move(store)) {}

    // The stored text, or nothing when no item exists. A refusing keyring (locked, absent) is an
    // error, so a caller can tell "no key" from "couldn't ask".
    Result<std::optional<QString>> get(const QString& account) const;
    bool set(const QString& value, const QString& account) const;
    // True when the item is gone, including when there was none.
    bool remove(const QString& account) const;

private:
    std::shared_ptr<platform::SecretStore> store_;
};
