/*
 * Sends one audio file as a multipart form and gives back the text of the reply. The form is built
 * first, then the request is signed and awaited, and the body of a 200 reply goes to
 * ServiceReplies for reading. A failure at any stage ends the task with an Error as its value.
 */
#include "engines/ScribeClient.h"

#include "engines/HttpExchange.h"
#include "engines/MultipartForm.h"
#include "engines/ServiceEndpoints.h"
#include "engines/ServiceReplies.h"
#include "engines/TranscriptionEngine.h"
#include "engines/Vocabulary.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

namespace ScribeClient {

// The HTTP status doubles as the error code, so callers can tell failures apart by number.
// ScribeEngine also calls this with 401 and its own sentence when there is no key.
Error httpError(int status, const QString& body) {
    return Error{QString::fromLatin1(errorDomain), status,
                 QCoreApplication::translate("ScribeClient", "ElevenLabs HTTP %1: %2").arg(status).arg(body.left(200))};
}

// The code is negative, so it can't be mistaken for an HTTP status in the same domain.
Error decodingError() {
    return Error{QString::fromLatin1(errorDomain), -1, QCoreApplication::translate("ScribeClient", "Could not decode ElevenLabs response")};
}

QString keepLatinScript(const QString& text) { return ServiceReplies::keepLatinScript(text); }

// The parameters are taken by value because the coroutine is suspended while the request runs;
// references to a caller's temporaries could dangle by then.
QCoro::Task<Result<QString>> transcribe(QString filePath, QString apiKey, QString languageCode, bool tagAudioEvents) {
    QList<QPair<QString, QString>> fields{
        {QStringLiteral("model_id"), QStringLiteral("scribe_v2")},
        {QStringLiteral("tag_audio_events"), tagAudioEvents ? QStringLiteral("true") : QStringLiteral("false")}};
    // Without a given language the field is left out altogether, not sent empty.
    if (isGivenLanguage(languageCode)) fields.append({QStringLiteral("language_code"), languageCode});
    // Each word the user expects is one key term; longer ones are not taken.
    for (const QString& word : Vocabulary::words())
        if (word.size() <= Vocabulary::keyTermCharacters) fields.append({QStringLiteral("keyterms"), word});
    // A form that can't be built ends the task here, before any request goes out.
    auto form = MultipartForm::build(fields, filePath);
    if (!form) co_return std::unexpected(form.error());

    QNetworkRequest request(ServiceEndpoints::join(ServiceEndpoints::elevenLabsBase(), QStringLiteral("/v1/speech-to-text")));
    request.setRawHeader("xi-api-key", apiKey.toUtf8());
    request.setRawHeader("Content-Type", form->contentType());
    auto sending = HttpExchange::send(request, "POST", form->body, 60s);
    auto answer = co_await std::move(sending);
    // An error here means that no usable answer came. An answer with a status other than 200 is
    // handled below, with its body as the message.
    if (!answer) co_return std::unexpected(answer.error());
    if (answer->status != 200)
        co_return std::unexpected(httpError(answer->status, HttpExchange::utf8OrEmpty(answer->body)));

    co_return ServiceReplies::scribeText(answer->body);
}

}  // namespace ScribeClient
