#pragma once

#include "platform/SecretStore.h"

// The Secret Service (GNOME Keyring, KWallet) through libsecret's synchronous calls, which are
// safe from any thread. With no Secret Service, or a locked one that cannot prompt, every call
// fails; nothing ever falls back to a file.
class LibsecretStore : public platform::SecretStore {
public:
    Result<std::optional<QString>> get(const QString& service, const QString& account) override;
    Result<void> set(const QString& service, const QString& account, const QString& value) override;
    Result<void> remove(const QString& service, const QString& account) override;
};
