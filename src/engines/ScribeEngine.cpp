/*
 * Looks up the user's key at every call and passes the file on to ScribeClient, so a key added or
 * removed in settings counts from the next transcription on.
 */
#include "engines/ScribeEngine.h"

#include "services/APIKeys.h"
#include "engines/ScribeClient.h"
#include <QCoreApplication>

bool ScribeEngine::isAvailable() const { return !keys_.value(APIKeys::elevenLabs).isEmpty(); }

QCoro::Task<Result<QString>> ScribeEngine::transcribe(QString filePath, QString languageCode) {
    const QString key = keys_.value(APIKeys::elevenLabs);
    // A missing key is reported as 401 without sending anything, the same code that a refusal by
    // the service would carry.
    if (key.isEmpty())
        co_return std::unexpected(ScribeClient::httpError(401, QCoreApplication::translate("ScribeEngine", "Add your ElevenLabs key in Settings")));
    auto sending = ScribeClient::transcribe(filePath, key, languageCode, false);
    co_return co_await std::move(sending);
}
