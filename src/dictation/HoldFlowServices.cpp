#include "dictation/HoldFlowServices.h"

#include "text/TextCleaner.h"
#include "engines/TranscriptionEngine.h"
#include "engines/TranscriptionSettings.h"
#include "services/APIKey.h"

HoldFlowServices HoldFlowServices::standard() {
    HoldFlowServices services;
    services.anythingReady = [] { return TranscriptionSettings::anythingReady(); };
    services.resolve = [](TranscriptionContext context) { return TranscriptionSettings::resolve(context); };
    services.tidy = [](QString raw) { return TextCleaner::clean(std::move(raw)); };
    services.openAIKey = [] { return APIKey::value(APIKey::openAI); };
    services.prewarm = [](TranscriptionEngine& engine) { engine.prewarm(); };
    return services;
}
