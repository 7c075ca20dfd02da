#pragma once

#include "core/Error.h"

#include <QString>
#include <optional>

namespace platform {

// The desktop's secret store (the Secret Service on Linux). Items are named by service and
// account; values are UTF-8 text. Calls block and may come from any thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The stored text, nothing when no item exists, or an error the store gave.
    virtual Result<std::optional<QString>> get(const QString& service, const QString& account) = 0;
    virtual Result<void> set(const QString& service, const QString& account, const QString& value) = 0;
    // Removing an item that does not exist succeeds.
    virtual Result<void> remove(const QString& service, const QString& account) = 0;
};

}  // namespace platform
