#pragma once

#include <QObject>
#include <QString>
#include <array>

// The user's two API keys. Reads go through a small cache (a missing key is cached as empty
// text until the next save); callable from any thread.
class APIKey {
public:
    enum Kind { elevenLabs, openAI };
    static constexpr std::array<Kind, 2> allCases{elevenLabs, openAI};

    static QString account(Kind kind);
    // The stored key, or empty text when none is stored or the keyring refused (a refusal is
    // not cached: the next read asks again).
    static QString value(Kind kind);
    // Trims the text; stores it, or removes the key when nothing is left. Clears the cache
    // entry whatever happens, announces "sussoKeysChanged" and answers whether it worked.
    static bool save(Kind kind, const QString& text);

    // Forgets every cached key (tests start from a clean cache).
    static void clearCache();
};

// Announces "sussoKeysChanged" after every save, on the thread that saved.
class KeyNotifier : public QObject {
    Q_OBJECT
public:
    static KeyNotifier& shared();
signals:
    void sussoKeysChanged();
};
