#pragma once

#include "engines/TranscriptionEngine.h"

class APIKeys;

// "ElevenLabs Scribe": the audio file goes to ElevenLabs with the user's key.
class ScribeEngine : public TranscriptionEngine {
public:
    // Reads the user's key from `keys`, which must outlive this.
    explicit ScribeEngine(const APIKeys& keys) : keys_(keys) {}

    bool isAvailable() const override;
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::scribe; }

private:
    const APIKeys& keys_;
};
