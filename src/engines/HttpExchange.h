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

// The largest answer taken: transcripts, chat replies and the services' error bodies are a few
// kilobytes, so a server sending more than this is not answering in a way we can use, and
// holding all of it would only cost memory.
inline constexpr qint64 maxAnswerBytes = 8 * 1024 * 1024;

// Sends the request and waits for the whole answer. Any HTTP answer, whatever its status, is
// an answer; a failure to get one is the error: no network, refused, a server silent for
// `timeout`, an answer that takes longer than `timeout` once the request has gone out, one cut
// off before its end, or one larger than maxAnswerBytes.
QCoro::Task<Result<HttpAnswer>> send(QNetworkRequest request, QByteArray method, QByteArray body,
                                     std::chrono::milliseconds timeout);

// The sentence for a transfer that got no answer.
Error transportError(int networkError, const QString& detail);

// The first `count` characters of a body read as UTF-8 (empty when it is not valid UTF-8).
QString bodyPrefix(const QByteArray& body, int count);
// The body as UTF-8, or empty text when it is not valid UTF-8.
QString utf8OrEmpty(const QByteArray& body);

}  // namespace HttpExchange
