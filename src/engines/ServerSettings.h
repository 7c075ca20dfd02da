#pragma once

#include "core/Error.h"
#include "services/APIKeys.h"

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// One server of the user's own, as the settings hold it: its base URL, the model to ask for,
// an optional key in the keyring tied to the host it was saved for, and whether plain http to
// it was allowed. There are two: the one that transcribes and the one that rewrites.
// Read at every use, from the main thread.
struct ServerSettings {
    const char* baseKey;
    const char* modelKey;
    const char* keyHostKey;   // the origin the key was saved for
    const char* allowedInClearKey;  // the origin plain http was allowed to
    APIKeys::Kind key;

    static const ServerSettings& transcription();
    static const ServerSettings& rewrite();

    // What a request needs: where to send it, the model (may be empty) and the key (empty:
    // no Authorization header).
    struct Target {
        QUrl base;
        QString model;
        QString key;
        QString host() const;
        // The base joined with an API path ("/v1/models"); a base that already ends in "/v1",
        // as OpenAI-style addresses are often written, is taken as the same server.
        QUrl endpoint(const QString& path) const;
        // The key's header, when there is a key, and redirects kept to this server.
        void sign(QNetworkRequest& request) const;
    };

    QString baseText() const;
    QString model() const;
    void store(const QString& baseText, const QString& model) const;

    // The base URL is plain http to a host that may be anywhere, and the user has not yet
    // allowed recordings to travel there unencrypted.
    bool waitsForConsent() const;
    void allowInClear() const;

    // Saves the key and ties it to the current address; an empty text removes it.
    bool saveKey(APIKeys& keys, const QString& text) const;
    bool hasKey(const APIKeys& keys) const { return !keys.value(key).isEmpty(); }

    // Where to send a request now, or why not: no address, plain http not allowed, or a key
    // saved for another host (it is never sent anywhere else).
    Result<Target> target(const APIKeys& keys) const;
};
