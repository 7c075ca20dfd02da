#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QString>

// ElevenLabs' speech-to-text endpoint.
namespace ScribeClient {

inline constexpr auto errorDomain = "Susso.ElevenLabs";
Error httpError(int status, const QString& body);
Error decodingError();

QCoro::Task<Result<QString>> transcribe(QString filePath, QString apiKey, QString languageCode, bool tagAudioEvents);

// Keeps Latin letters, punctuation and common symbols; drops every other script, then folds
// runs of spaces and trims.
QString keepLatinScript(const QString& text);

}  // namespace ScribeClient
