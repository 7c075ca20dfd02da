#include "engines/LargeWhisperEngine.h"

LargeWhisperEngine& LargeWhisperEngine::shared() {
    static LargeWhisperEngine* engine = new LargeWhisperEngine();
    return *engine;
}

QCoro::Task<Result<QString>> LargeWhisperEngine::transcribe(QString, QString) {
    co_return std::unexpected(Error{QStringLiteral("Susso.WhisperKit"), -201,
                                    QStringLiteral("Whisper large-v3-turbo isn't downloaded yet. Settings → Transcription → Download.")});
}
