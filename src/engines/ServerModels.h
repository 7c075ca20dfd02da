#pragma once

#include "core/Error.h"
#include "engines/ServerSettings.h"

#include <QCoro/QCoroTask>
#include <QStringList>

// What a server of the user's own says about itself.
namespace ServerModels {

// The models it lists at GET /v1/models, in its order; an empty list when it answers but lists
// none (whisper.cpp's own server has no such page). No answer at all is the error, in the
// words of OwnServerError::noAnswer.
QCoro::Task<Result<QStringList>> list(ServerSettings::Target target);

// The error for a request that got no answer from the server, naming it; other failures (an
// answer too large to take) pass unchanged.
Error noAnswerFrom(const ServerSettings::Target& target, const Error& transport);

}  // namespace ServerModels
