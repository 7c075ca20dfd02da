#pragma once

#include "core/Error.h"

#include <QString>
#include <optional>

// Raw access to the keyring items of the service "com.orvane.susso". Failures are logged
// with the account and the reason, never with the value.
namespace KeyringStore {

inline const QString service = QStringLiteral("com.orvane.susso");

// The stored text, or nothing when no item exists. A refusing keyring (locked, absent) is an
// error, so a caller can tell "no key" from "couldn't ask".
Result<std::optional<QString>> get(const QString& account);
bool set(const QString& value, const QString& account);
// True when the item is gone, including when there was none.
bool remove(const QString& account);

}  // namespace KeyringStore
