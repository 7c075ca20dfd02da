/*
 * Stands in for a transcription engine: it ignores both arguments and answers each request with
 * error -201, telling the user to download the model.
 */
#include "engines/WhisperKitEngine.h"

WhisperKitEngine& WhisperKitEngine::shared() {
    static WhisperKitEngine* engine = new WhisperKitEngine();
    return *engine;
}

QCoro::Task<Result<QString>> WhisperKitEngine::transcribe(QString, QString) {
    co_return std::unexpected(Error{QStringLiteral("Susso.WhisperKit"), -201,
                                    QStringLiteral("Whisper large-v3-turbo isn't downloaded yet. Settings → Transcription → Download.")});
}
