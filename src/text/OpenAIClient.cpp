/*
 * Builds one POST carrying a single user message, sends it through HttpExchange and turns the
 * answer into trimmed text or an error. The overload that takes a key wraps it in a target for
 * OpenAI's address and hands over to the target overload, which does the network work. In the
 * target, ownServer decides the redirect rule, whether a missing key is refused and whose error
 * wording comes back.
 */
#include "text/OpenAIClient.h"

#include "engines/HttpExchange.h"
#include "engines/OpenAIError.h"
#include "engines/OwnServerError.h"
#include "engines/ServerAddress.h"
#include "engines/ServiceEndpoints.h"
#include "engines/ServiceReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

using namespace std::chrono_literals;

namespace OpenAIClient {

namespace {


}  // namespace

QCoro::Task<Result<QString>> complete(QString prompt, QString model, QString apiKey) {
    if (apiKey.isEmpty()) co_return std::unexpected(OpenAIError::noAPIKey());
    const ChatRoute::Target target{
        ServiceEndpoints::join(ServiceEndpoints::openAIBase(), QStringLiteral("/v1/chat/completions")), model, apiKey,
        false};
    auto asking = complete(std::move(prompt), target);
    co_return co_await std::move(asking);
}

QCoro::Task<Result<QString>> complete(QString prompt, ChatRoute::Target target) {
    // An empty key is refused before a request is built, unless the target is the user's own
    // server, which may run without one.
    if (!target.ownServer && target.key.isEmpty()) co_return std::unexpected(OpenAIError::noAPIKey());

    QNetworkRequest request(target.endpoint);
    if (!target.key.isEmpty()) request.setRawHeader("Authorization", "Bearer " + target.key.toUtf8());
    // The user's server's key never follows a redirect to another host.
    if (target.ownServer)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Content-Type", "application/json");
    const QJsonObject payload{
        {QStringLiteral("model"), target.model},
        {QStringLiteral("messages"),
         QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), prompt}}}}};
    auto sending = HttpExchange::send(request, "POST", QJsonDocument(payload).toJson(QJsonDocument::Compact), 45s);
    auto answer = co_await std::move(sending);
    if (!answer) {
        // A failure at the user's server is reworded to name its host, except ContentAccessDenied,
        // which goes back with the error it came with, as OpenAI's failures do.
        if (target.ownServer && answer.error().code != QNetworkReply::ContentAccessDenied)
            co_return std::unexpected(
                OwnServerError::noAnswer(ServerAddress::hostLabel(target.endpoint), answer.error().message));
        co_return std::unexpected(answer.error());
    }
    // A status of 400 or more becomes an error built from the status and body; a 200 goes on to
    // the parser.
    if (answer->status > 399)
        co_return std::unexpected(target.ownServer ? OwnServerError::badResponse(answer->status, answer->body)
                                                   : OpenAIError::badResponse(answer->status, answer->body));
    const std::optional<QString> content = ServiceReplies::chatContent(answer->body);
    if (!content) co_return std::unexpected(target.ownServer ? OwnServerError::decodeFailed() : OpenAIError::decodeFailed());
    co_return content->trimmed();
}

}  // namespace OpenAIClient
