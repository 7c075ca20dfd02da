#pragma once

#include <QObject>
#include <QString>
#include <array>

class KeyNotifier;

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
    // entry whatever happens, announces "sussoKeysChanged" through `notifier` and answers
    // whether it worked.
    static bool save(Kind kind, const QString& text, KeyNotifier& notifier);

    // Forgets every cached key (tests start from a clean cache).
    static void clearCache();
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
