#include "engines/ServerModels.h"

#include "engines/HttpExchange.h"
#include "engines/OwnServerError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

using namespace std::chrono_literals;

namespace ServerModels {

QCoro::Task<Result<QStringList>> list(ServerSettings::Target target) {
    QNetworkRequest request(target.endpoint(QStringLiteral("/v1/models")));
    target.sign(request);
    auto asking = HttpExchange::send(request, "GET", {}, 5s);
    auto answer = co_await std::move(asking);
    if (!answer) co_return std::unexpected(noAnswerFrom(target, answer.error()));
    if (answer->status == 401 || answer->status == 403)
        co_return std::unexpected(OwnServerError::badResponse(answer->status, answer->body));
    QStringList models;
    if (answer->status != 200) co_return models;
    // OpenAI's shape, {"data": [{"id": …}, …]}, which Ollama and llama.cpp's server answer too.
    const QJsonArray data = QJsonDocument::fromJson(answer->body).object().value(u"data").toArray();
    for (const QJsonValue& entry : data) {
        const QString id = entry.toObject().value(u"id").toString();
        if (!id.isEmpty()) models.append(id);
    }
    co_return models;
}

Error noAnswerFrom(const ServerSettings::Target& target, const Error& transport) {
    if (transport.code == QNetworkReply::ContentAccessDenied) return transport;
    return OwnServerError::noAnswer(target.host(), transport.message);
}

}  // namespace ServerModels
