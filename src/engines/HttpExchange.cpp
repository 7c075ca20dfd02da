#include "engines/HttpExchange.h"

#include "engines/ServiceEndpoints.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QStringDecoder>
#include <memory>

namespace HttpExchange {

QCoro::Task<Result<HttpAnswer>> send(QNetworkRequest request, QByteArray method, QByteArray body,
                                     std::chrono::milliseconds timeout) {
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        ServiceEndpoints::network().sendCustomRequest(request, method, body),
        [](QNetworkReply* r) { r->deleteLater(); });
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) co_return std::unexpected(transportError(reply->error(), reply->errorString()));
    co_return HttpAnswer{status.toInt(), reply->readAll()};
}

Error transportError(int networkError, const QString& detail) {
    QString message;
    switch (networkError) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: message = QStringLiteral("The request timed out."); break;
    case QNetworkReply::HostNotFoundError:
        message = QStringLiteral("A server with the specified hostname could not be found.");
        break;
    case QNetworkReply::ConnectionRefusedError: message = QStringLiteral("Could not connect to the server."); break;
    case QNetworkReply::RemoteHostClosedError:
        message = QStringLiteral("The network connection was lost.");
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        message = QStringLiteral("The Internet connection appears to be offline.");
        break;
    default:
        message = QStringLiteral("The request failed: %1.").arg(detail);
        break;
    }
    return Error{QStringLiteral("Susso.Network"), networkError, message};
}

QString utf8OrEmpty(const QByteArray& body) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(body);
    return decoder.hasError() ? QString() : text;
}

QString bodyPrefix(const QByteArray& body, int count) { return utf8OrEmpty(body).left(count); }

}  // namespace HttpExchange
