#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QString>

// One chat completion from OpenAI with the user's own key.
namespace OpenAIClient {

// The reply to a single user message, trimmed (possibly empty). Fails with OpenAIError's
// sentences or the network's.
QCoro::Task<Result<QString>> complete(QString prompt, QString model, QString apiKey);

}  // namespace OpenAIClient
