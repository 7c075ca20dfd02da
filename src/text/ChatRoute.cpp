/*
 * Chooses between OpenAI and the user's own server from one setting, read at each call. ready()
 * and target() branch alike and test the same things, so a change to one belongs in the other.
 */
#include "text/ChatRoute.h"

#include "core/Settings.h"
#include "engines/ModelRegistry.h"
#include "engines/OpenAIError.h"
#include "engines/ServerSettings.h"
#include "engines/ServiceEndpoints.h"
#include "services/APIKeys.h"

namespace ChatRoute {

// Only the exact text "server" counts; unset or unknown values mean OpenAI.
bool usesOwnServer() { return Settings::stringValue(QString::fromLatin1(providerKey)) == u"server"; }

bool ready(const APIKeys& keys) {
    if (usesOwnServer()) return ServerSettings::rewrite().target(keys).has_value();
    return !keys.value(APIKeys::openAI).isEmpty();
}

Result<Target> target(const APIKeys& keys, const QStringList& openAICandidates) {
    if (usesOwnServer()) {
        const auto server = ServerSettings::rewrite().target(keys);
        if (!server) return std::unexpected(server.error());
        // The candidates play no part here: the model comes from the server's own settings.
        return Target{server->endpoint(QStringLiteral("/v1/chat/completions")), server->model, server->key, true};
    }
    const QString key = keys.value(APIKeys::openAI);
    if (key.isEmpty()) return std::unexpected(OpenAIError::noAPIKey());
    return Target{ServiceEndpoints::join(ServiceEndpoints::openAIBase(), QStringLiteral("/v1/chat/completions")),
                  ModelRegistry::firstUsable(openAICandidates), key, false};
}

}  // namespace ChatRoute
