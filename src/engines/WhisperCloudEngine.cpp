/*
 * Sends a recording to OpenAI as a multipart form and returns the text of the answer. The key and
 * the vocabulary are read at each call, so a change to either counts from the next transcription.
 */
#include "engines/WhisperCloudEngine.h"

#include "services/APIKeys.h"
#include "engines/HttpExchange.h"
#include "engines/MultipartForm.h"
#include "engines/OpenAIError.h"
#include "engines/ServiceEndpoints.h"
#include "engines/Vocabulary.h"

using namespace std::chrono_literals;

bool WhisperCloudEngine::isAvailable() const { return !keys_.value(APIKeys::openAI).isEmpty(); }

QCoro::Task<Result<QString>> WhisperCloudEngine::transcribe(QString filePath, QString languageCode) {
    const QString key = keys_.value(APIKeys::openAI);
    // Checked before the form is built, so a missing key costs no work on the audio file.
    if (key.isEmpty()) co_return std::unexpected(OpenAIError::noAPIKey());

    // The "text" format makes the response body the transcript itself, which is why no JSON is
    // parsed below.
    QList<QPair<QString, QString>> fields{{QStringLiteral("model"), QStringLiteral("whisper-1")},
                                          {QStringLiteral("response_format"), QStringLiteral("text")}};
    if (isGivenLanguage(languageCode)) fields.append({QStringLiteral("language"), languageCode});
    const QString prompt = Vocabulary::promptWithin(Vocabulary::words(), Vocabulary::openAIPromptCharacters);
    if (!prompt.isEmpty()) fields.append({QStringLiteral("prompt"), prompt});
    auto form = MultipartForm::build(fields, filePath);
    if (!form) co_return std::unexpected(form.error());

    QNetworkRequest request(ServiceEndpoints::join(ServiceEndpoints::openAIBase(), QStringLiteral("/v1/audio/transcriptions")));
    request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    // The header must come from the same form as the body, as it names the boundary between the
    // parts.
    request.setRawHeader("Content-Type", form->contentType());
    auto sending = HttpExchange::send(request, "POST", form->body, 60s);
    auto answer = co_await std::move(sending);
    if (!answer) co_return std::unexpected(answer.error());
    // A failed exchange was answered above; here the service did reply, and its status and body go
    // into the error.
    if (answer->status != 200) co_return std::unexpected(OpenAIError::badResponse(answer->status, answer->body));
    co_return HttpExchange::utf8OrEmpty(answer->body).trimmed();
}
