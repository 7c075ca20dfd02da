/*
 * Keeps secrets in a hash under a joined service and account key, and makes each operation fail
 * with the same error while refuse is set.
 */
#include "support/FakeShellServices.h"

namespace {
QString itemKey(const QString& service, const QString& account) { return service + u'/' + account; }
Result<void> refused() { return failure(QStringLiteral("Susso"), 1, QStringLiteral("The keyring is locked.")); }
}

Result<std::optional<QString>> FakeSecretStore::get(const QString& service, const QString& account) {
    // Counted ahead of the refusal, so refused reads are included.
    ++reads;
    if (refuse) return std::unexpected(refused().error());
    std::lock_guard lock(mutex);
    auto it = items.constFind(itemKey(service, account));
    // A missing item is a success holding an empty optional, which callers can tell from a keyring
    // error.
    if (it == items.constEnd()) return std::optional<QString>();
    return std::optional<QString>(*it);
}

Result<void> FakeSecretStore::set(const QString& service, const QString& account, const QString& value) {
    if (refuse) return refused();
    std::lock_guard lock(mutex);
    items.insert(itemKey(service, account), value);
    return {};
}

Result<void> FakeSecretStore::remove(const QString& service, const QString& account) {
    if (refuse) return refused();
    std::lock_guard lock(mutex);
    items.remove(itemKey(service, account));
    return {};
}
