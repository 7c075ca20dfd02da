#pragma once

#include "core/Error.h"

#include <QString>
#include <memory>
#include <optional>

namespace platform { class SecretStore; }

// Raw access to the keyring items of the service "com.orvane.susso". Failures are logged
// with the account and the reason, never with the value.
namespace KeyringStore {

inline const QString service = QStringLiteral("com.orvane.susso");

// The desktop's secret store behind these calls. They stay free functions because APIKey, which
// every engine and window asks for keys, is not an object yet; so the composition root (or a
// headless command, or a test) binds the store once, before the first key is read. Binding
// again replaces it.
void bind(std::shared_ptr<platform::SecretStore> store);

// The stored text, or nothing when no item exists. A refusing keyring (locked, absent) is an
// error, so a caller can tell "no key" from "couldn't ask".
Result<std::optional<QString>> get(const QString& account);
bool set(const QString& value, const QString& account);
// True when the item is gone, including when there was none.
bool remove(const QString& account);

}  // namespace KeyringStore
