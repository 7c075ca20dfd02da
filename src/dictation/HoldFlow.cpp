#include "dictation/HoldFlow.h"

#include "engines/OpenAIError.h"
#include "engines/ScribeClient.h"

HoldFlow::ErrorCode HoldFlow::codeOf(const Error& error, ErrorCode otherwise) {
    if (error.domain == QLatin1String(OpenAIError::domain) && error.code == OpenAIError::noAPIKeyCode)
        return ErrorCode::needsKey;
    // ElevenLabs answers a missing or wrong key with HTTP 401, kept as the error's code.
    if (error.domain == QLatin1String(ScribeClient::errorDomain) && error.code == 401) return ErrorCode::needsKey;
    return otherwise;
}
