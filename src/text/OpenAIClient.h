#pragma once

#include "core/Error.h"
#include "text/ChatRoute.h"

#include <QCoro/QCoroTask>
#include <QString>

// One chat completion from OpenAI with the user's own key, or from the user's own server.
namespace OpenAIClient {

// The reply to a single user message, trimmed (possibly empty). Fails with OpenAIError's
// sentences or the network's.
QCoro::Task<Result<QString>> complete(QString prompt, QString model, QString apiKey);
// The same at `target`: OpenAI's failures in OpenAIError's words, the user's server's in
// OwnServerError's (an empty key sends no Authorization header there).
QCoro::Task<Result<QString>> complete(QString prompt, ChatRoute::Target target);

}  // namespace OpenAIClient
