#include "dictation/HoldFlow.h"

#include "engines/EngineChoice.h"
#include "engines/OpenAIError.h"
#include "engines/OwnServerError.h"
#include "engines/ScribeClient.h"

HoldFlow::ErrorCode HoldFlow::codeOf(const Error& error, ErrorCode otherwise) {
    if (error.domain == QLatin1String(OpenAIError::domain) && error.code == OpenAIError::noAPIKeyCode)
        return ErrorCode::needsKey;
    // ElevenLabs answers a missing or wrong key with HTTP 401, kept as the error's code.
    if (error.domain == QLatin1String(ScribeClient::errorDomain) && error.code == 401) return ErrorCode::needsKey;
    // The user's own server wants its address, a yes to plain http, or its key saved again:
    // all three are put right in Settings.
    if (error.domain == QLatin1String(OwnServerError::domain) &&
        (error.code == OwnServerError::noAddressCode || error.code == OwnServerError::notAllowedInClearCode ||
         error.code == OwnServerError::keyForAnotherHostCode))
        return ErrorCode::needsKey;
    return otherwise;
}

std::optional<HoldFlow::Failure> HoldFlow::refusal(const HoldFlowServices& services) {
    if (!services.engines.anythingReady()) return Failure{nothingCanHearText(), ErrorCode::nothingCanHear};
    services.typing.refresh();
    if (services.typing.isTrusted()) return std::nullopt;
    services.typing.askAgain();
    return Failure{services.untrustedText(), ErrorCode::typingNotAllowed};
}

bool HoldFlow::setFailure(std::optional<Failure> failure) {
    if (failure == failure_) return false;
    failure_ = std::move(failure);
    return true;
}
