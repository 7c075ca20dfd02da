#pragma once

#include "core/Error.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class APIKeys;

// Where the rewrite and the tidy pass send their prompt: OpenAI with the user's key (the
// default), or a server of the user's own that speaks OpenAI's chat API (llama.cpp's server,
// Ollama), with its own optional key. Read from the settings at every use.
namespace ChatRoute {

inline constexpr auto providerKey = "rewriteProvider";  // "openai" (the default) or "server"

struct Target {
    QUrl endpoint;  // …/v1/chat/completions
    QString model;
    QString key;    // empty: no Authorization header
    bool ownServer = false;
};

bool usesOwnServer();
// A prompt could be sent now: OpenAI's key is saved, or the server is set and may be used.
bool ready(const APIKeys& keys);
// Where to send one prompt; with OpenAI, the model is the first usable of `openAICandidates`.
// Fails with OpenAIError::noAPIKey, or with OwnServerError's reason the server cannot be used.
Result<Target> target(const APIKeys& keys, const QStringList& openAICandidates);

}  // namespace ChatRoute
