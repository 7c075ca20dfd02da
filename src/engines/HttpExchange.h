#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <chrono>

// One request to a web service and its answer, through the shared network access manager.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

namespace HttpExchange {

// Sends the request and waits for the whole answer. Any HTTP answer, whatever its status, is
// an answer; a failure to get one (no network, refused, timed out) is the error.
QCoro::Task<Result<HttpAnswer>> send(QNetworkRequest request, QByteArray method, QByteArray body,
                                     std::chrono::milliseconds timeout);

// The sentence for a transfer that got no answer.
Error transportError(int networkError, const QString& detail);

// The first `count` characters of a body read as UTF-8 (empty when it is not valid UTF-8).
QString bodyPrefix(const QByteArray& body, int count);
// The body as UTF-8, or empty text when it is not valid UTF-8.
QString utf8OrEmpty(const QByteArray& body);

}  // namespace HttpExchange
