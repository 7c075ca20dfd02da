#pragma once

#include "engines/TranscriptionEngine.h"

// "OpenAI Whisper": the audio file goes to OpenAI's transcription endpoint with the user's key.
class WhisperCloudEngine : public TranscriptionEngine {
public:
    bool isAvailable() const override;
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperCloud; }
};
