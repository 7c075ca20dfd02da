#pragma once

#include "engines/TranscriptionEngine.h"

class APIKeys;

// "OpenAI Whisper": the audio file goes to OpenAI's transcription endpoint with the user's key.
class WhisperCloudEngine : public TranscriptionEngine {
public:
    // Reads the user's key from `keys`, which must outlive this.
    explicit WhisperCloudEngine(const APIKeys& keys) : keys_(keys) {}

    bool isAvailable() const override;
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperCloud; }

private:
    const APIKeys& keys_;
};
