#include "text/OpenAIClient.h"

#include "engines/HttpExchange.h"
#include "engines/OpenAIError.h"
#include "engines/ServiceEndpoints.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace OpenAIClient {

QCoro::Task<Result<QString>> complete(QString prompt, QString model, QString apiKey) {
    if (apiKey.isEmpty()) co_return std::unexpected(OpenAIError::noAPIKey());

    QNetworkRequest request(ServiceEndpoints::join(ServiceEndpoints::openAIBase(), QStringLiteral("/v1/chat/completions")));
    request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    const QJsonObject payload{
        {QStringLiteral("model"), model},
        {QStringLiteral("messages"),
         QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), prompt}}}}};
    auto sending = HttpExchange::send(request, "POST", QJsonDocument(payload).toJson(QJsonDocument::Compact), 45s);
    auto answer = co_await std::move(sending);
    if (!answer) co_return std::unexpected(answer.error());
    if (answer->status > 399) co_return std::unexpected(OpenAIError::badResponse(answer->status, answer->body));

    const QJsonDocument document = QJsonDocument::fromJson(answer->body);
    const QJsonValue choices = document.object().value(u"choices");
    if (!choices.isArray() || choices.toArray().isEmpty()) co_return std::unexpected(OpenAIError::decodeFailed());
    for (const QJsonValue& choice : choices.toArray())
        if (!choice.toObject().value(u"message").isObject()) co_return std::unexpected(OpenAIError::decodeFailed());
    const QJsonValue content = choices.toArray().first().toObject().value(u"message").toObject().value(u"content");
    if (!content.isString()) co_return std::unexpected(OpenAIError::decodeFailed());
    co_return content.toString().trimmed();
}

}  // namespace OpenAIClient
