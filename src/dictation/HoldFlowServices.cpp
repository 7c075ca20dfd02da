/*
 * Fills a set of services with three forwarding calls; the key is looked up at each openAIKey
 * call, not when the set is built.
 */
#include "dictation/HoldFlowServices.h"

#include "text/TextCleaner.h"
#include "engines/TranscriptionEngine.h"
#include "services/APIKey.h"

HoldFlowServices HoldFlowServices::standard() {
    HoldFlowServices services;
    services.tidy = [](QString raw) { return TextCleaner::clean(std::move(raw)); };
    services.openAIKey = [] { return APIKey::value(APIKey::openAI); };
    services.prewarm = [](TranscriptionEngine& engine) { engine.prewarm(); };
    return services;
}
