/*
 * Builds the errors for a refused request, a missing key and an unreadable reply, all under one
 * domain, so that callers can tell them apart by code while the translated message is for the
 * user.
 */
#pragma once

#include "core/Error.h"
#include "engines/HttpExchange.h"
#include <QCoreApplication>

// OpenAI's own failures, shared by the transcription engine and the chat client.
namespace OpenAIError {

inline constexpr auto domain = "Susso.OpenAI";
enum Code { badResponseCode = 1, noAPIKeyCode = 2, decodeFailedCode = 3 };

// The body goes in last, so a "%1" inside the server's text is not taken for a placeholder.
inline Error badResponse(int status, const QByteArray& body) {
    return Error{QString::fromLatin1(domain), badResponseCode,
                 QCoreApplication::translate("OpenAIError", "OpenAI returned HTTP %1: %2").arg(status).arg(HttpExchange::bodyPrefix(body, 160))};
}
inline Error noAPIKey() {
    return Error{QString::fromLatin1(domain), noAPIKeyCode, QCoreApplication::translate("OpenAIError", "Add your OpenAI key in Settings.")};
}
inline Error decodeFailed() {
    return Error{QString::fromLatin1(domain), decodeFailedCode, QCoreApplication::translate("OpenAIError", "Couldn't read OpenAI's reply.")};
}

}  // namespace OpenAIError
