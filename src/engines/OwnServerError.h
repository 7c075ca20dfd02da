/*
 * Builds the errors that requests to a user's own server end in, all under one domain and told
 * apart by their code. Callers pick a named function, which puts host, model or reply text into a
 * translated sentence and hands it to make. Nothing is kept between calls, so the functions can be
 * called in any order.
 */
#pragma once

#include "core/Error.h"
#include "engines/HttpExchange.h"
#include <QCoreApplication>

// The failures of a server of the user's own, shared by the transcription engine and the chat
// client. Each names the server the way the user typed it.
namespace OwnServerError {

// The code numbers mean something only together with this domain; other domains reuse small
// numbers or HTTP statuses as their codes.
inline constexpr auto domain = "Susso.OwnServer";
enum Code {
    noAddressCode = 1,
    noAnswerCode = 2,
    noSuchModelCode = 3,
    badResponseCode = 4,
    decodeFailedCode = 5,
    notAllowedInClearCode = 6,
    keyForAnotherHostCode = 7,
};

inline Error make(Code code, QString message) { return Error{QString::fromLatin1(domain), code, std::move(message)}; }

inline Error noAddress() { return make(noAddressCode, QCoreApplication::translate("OwnServerError", "Add your server's address in Settings.")); }
// Both values go into one arg call, so a "%2" inside the host text is left as it is and not filled
// with the reason.
inline Error noAnswer(const QString& host, const QString& why) {
    return make(noAnswerCode, QCoreApplication::translate("OwnServerError", "No answer from %1. %2").arg(host, why));
}
inline Error noSuchModel(const QString& model) {
    return make(noSuchModelCode, QCoreApplication::translate("OwnServerError", "The server has no model named %1.").arg(model));
}
// The status is filled in before the body: a number brings no place marker with it, so a "%1" in
// the server's reply stays literal. The limit of 160 passed to bodyPrefix keeps a whole HTML error
// page out of the message.
inline Error badResponse(int status, const QByteArray& body) {
    return make(badResponseCode,
                QCoreApplication::translate("OwnServerError", "Your server returned HTTP %1: %2").arg(status).arg(HttpExchange::bodyPrefix(body, 160)));
}
inline Error decodeFailed() {
    return make(decodeFailedCode, QCoreApplication::translate("OwnServerError", "Couldn't read your server's reply."));
}
inline Error notAllowedInClear(const QString& host) {
    return make(notAllowedInClearCode,
                QCoreApplication::translate("OwnServerError", "Recordings would travel unencrypted to %1. Allow it in Settings first.").arg(host));
}
inline Error keyForAnotherHost(const QString& savedFor, const QString& host) {
    return make(keyForAnotherHostCode,
                QCoreApplication::translate("OwnServerError", "Your server key was saved for %1. Save it again to send it to %2.").arg(savedFor, host));
}

}  // namespace OwnServerError
