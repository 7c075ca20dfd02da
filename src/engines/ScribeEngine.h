#pragma once

#include "engines/TranscriptionEngine.h"

// "ElevenLabs Scribe": the audio file goes to ElevenLabs with the user's key.
class ScribeEngine : public TranscriptionEngine {
public:
    bool isAvailable() const override;
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::scribe; }
};
