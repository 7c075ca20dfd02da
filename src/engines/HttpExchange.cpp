#include "engines/HttpExchange.h"

#include "engines/ServiceEndpoints.h"

#include "core/TcpLowDelay.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>
#include <memory>
#include <QCoreApplication>

namespace HttpExchange {

namespace {

// Why a reply was cut short by this side.
enum class CutShort { no, tooLarge, tooSlow };

}  // namespace

QCoro::Task<Result<HttpAnswer>> send(QNetworkRequest request, QByteArray method, QByteArray body,
                                     std::chrono::milliseconds timeout) {
    // The transfer time-out ends a server that goes quiet; the deadline below ends one that
    // keeps trickling, counted from when the request has gone out, so a long upload on a slow
    // line is not cut.
    request.setTransferTimeout(int(timeout.count()));
    // A caller sending a key of its own may keep redirects to its origin; others follow any
    // redirect that is not from https to http.
    if (!request.attribute(QNetworkRequest::RedirectPolicyAttribute).isValid())
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        ServiceEndpoints::network().sendCustomRequest(request, method, body),
        [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* r = reply.get();
    auto cut = std::make_shared<CutShort>(CutShort::no);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setInterval(timeout);
    QObject::connect(&deadline, &QTimer::timeout, r, [r, cut] {
        *cut = CutShort::tooSlow;
        r->abort();
    });
    auto startDeadline = [&deadline] {
        if (!deadline.isActive()) deadline.start();
    };
    if (body.isEmpty()) startDeadline();
    QObject::connect(r, &QNetworkReply::uploadProgress, &deadline, [startDeadline](qint64 sent, qint64 total) {
        if (total >= 0 && sent >= total) startDeadline();
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, &deadline, startDeadline);
    // A body goes out in pieces: without this its last piece would wait for the server's
    // delayed acknowledgement of the one before.
    if (!body.isEmpty()) {
        const quint16 port = quint16(request.url().port(request.url().scheme() == u"https" ? 443 : 80));
        QObject::connect(r, &QNetworkReply::requestSent, r, [port] { setLowDelayOnConnectionsTo(port); });
    }
    QObject::connect(r, &QNetworkReply::readyRead, r, [r, cut] {
        if (*cut == CutShort::no && r->bytesAvailable() > maxAnswerBytes) {
            *cut = CutShort::tooLarge;
            r->abort();
        }
    });
    co_await r;
    deadline.stop();
    if (*cut == CutShort::tooLarge)
        co_return std::unexpected(Error{QStringLiteral("Susso.Network"), QNetworkReply::ContentAccessDenied,
                                        QCoreApplication::translate("HttpExchange", "The server's answer was too large to be a reply.")});
    if (*cut == CutShort::tooSlow)
        co_return std::unexpected(transportError(QNetworkReply::TimeoutError, QString()));
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) co_return std::unexpected(transportError(r->error(), r->errorString()));
    // A reply whose body was cut off (the connection closed before its length was reached)
    // is not an answer.
    if (r->error() != QNetworkReply::NoError && r->error() < QNetworkReply::ContentAccessDenied)
        co_return std::unexpected(transportError(r->error(), r->errorString()));
    co_return HttpAnswer{status.toInt(), r->readAll()};
}

Error transportError(int networkError, const QString& detail) {
    QString message;
    switch (networkError) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: message = QCoreApplication::translate("HttpExchange", "The request timed out."); break;
    case QNetworkReply::HostNotFoundError:
        message = QCoreApplication::translate("HttpExchange", "A server with the specified hostname could not be found.");
        break;
    case QNetworkReply::ConnectionRefusedError: message = QCoreApplication::translate("HttpExchange", "Could not connect to the server."); break;
    case QNetworkReply::RemoteHostClosedError:
        message = QCoreApplication::translate("HttpExchange", "The network connection was lost.");
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        message = QCoreApplication::translate("HttpExchange", "The Internet connection appears to be offline.");
        break;
    default:
        message = QCoreApplication::translate("HttpExchange", "The request failed: %1.").arg(detail);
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
