/*
 * Asks a user's own server for its models and words the failure when none comes back. The caller
 * passes a finished Target, which supplies the URL, the key's header and the name used in errors.
 */
#include "engines/ServerModels.h"

#include "engines/HttpExchange.h"
#include "engines/OwnServerError.h"
#include "engines/ServiceReplies.h"

#include <QNetworkReply>

using namespace std::chrono_literals;

namespace ServerModels {

QCoro::Task<Result<QStringList>> list(ServerSettings::Target target) {
    QNetworkRequest request(target.endpoint(QStringLiteral("/v1/models")));
    target.sign(request);
    auto asking = HttpExchange::send(request, "GET", {}, 5s);
    auto answer = co_await std::move(asking);
    if (!answer) co_return std::unexpected(noAnswerFrom(target, answer.error()));
    // A refused key is an error of its own; otherwise it would look like a server that lists no
    // models. Other statuses, such as 404, give an empty list.
    if (answer->status == 401 || answer->status == 403)
        co_return std::unexpected(OwnServerError::badResponse(answer->status, answer->body));
    if (answer->status != 200) co_return QStringList();
    // OpenAI's shape, which Ollama and llama.cpp's server answer too.
    co_return ServiceReplies::modelIds(answer->body);
}

Error noAnswerFrom(const ServerSettings::Target& target, const Error& transport) {
    // This transport code passes through as it is, because "No answer from" would be the wrong
    // sentence for it.
    if (transport.code == QNetworkReply::ContentAccessDenied) return transport;
    return OwnServerError::noAnswer(target.host(), transport.message);
}

}  // namespace ServerModels
