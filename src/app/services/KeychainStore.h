#pragma once

#include <QString>
#include <optional>

// Raw access to the keyring items of the service "com.orvane.susso". Failures are logged
// with the account and the reason, never with the value.
namespace KeychainStore {

inline const QString service = QStringLiteral("com.orvane.susso");

std::optional<QString> get(const QString& account);
bool set(const QString& value, const QString& account);
// True when the item is gone, including when there was none.
bool remove(const QString& account);

}  // namespace KeychainStore
