#pragma once

#include "services/KeyringStore.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

class KeyNotifier;
namespace platform { class SecretStore; }

// The user's API keys, kept in the desktop's keyring: the two services', and the optional keys
// of the user's own servers (for transcribing, and for rewriting). Reads go through a small cache (a
// missing key is cached as empty text until the next save); callable from any thread. The app
// has one, made by the composition root and given to whatever reads or saves keys.
class APIKeys {
public:
    enum Kind { elevenLabs, openAI, ownServer, rewriteServer };
    static constexpr std::array<Kind, 4> allCases{elevenLabs, openAI, ownServer, rewriteServer};

    // The keyring account a key is stored under.
    static QString account(Kind kind);

    // Keys live in `store`; saves are announced through `notifier`, which must outlive this.
    APIKeys(std::shared_ptr<platform::SecretStore> store, KeyNotifier& notifier);
    APIKeys(const APIKeys&) = delete;
    APIKeys& operator=(const APIKeys&) = delete;

    // The stored key, or empty text when none is stored or the keyring refused (a refusal is
    // not cached: the next read asks again).
    QString value(Kind kind) const;
    // Trims the text; stores it, or removes the key when nothing is left. Clears the cache
    // entry whatever happens, announces "sussoKeysChanged" and answers whether it worked.
    bool save(Kind kind, const QString& text);
    // Reads both keys into the cache on a worker, so the first read on the main thread finds
    // them there; the read may outlive this object.
    void warmInBackground() const;

private:
    // The keyring and the cache, shared with a warming read still under way.
    struct Store {
        explicit Store(std::shared_ptr<platform::SecretStore> secrets) : keyring(std::move(secrets)) {}
        QString value(Kind kind);
        KeyringStore keyring;
        QMutex lock;
        QHash<int, QString> cache;
    };

    std::shared_ptr<Store> store_;
    KeyNotifier& notifier_;
};

// Announces "sussoKeysChanged" after every save made through it, on the thread that saved.
// The app has one, made by the composition root and given to whoever saves or follows keys.
class KeyNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void sussoKeysChanged();
};
