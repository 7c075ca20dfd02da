#pragma once

#include "engines/TranscriptionEngine.h"

#include <QObject>

// "Whisper large-v3-turbo": the large on-device model. It has no model here yet, so it is never
// available and a transcription asks for the download.
class LargeWhisperEngine : public QObject, public TranscriptionEngine {
    Q_OBJECT
    Q_PROPERTY(bool isModelInstalled READ isModelInstalled NOTIFY isModelInstalledChanged)
public:
    static LargeWhisperEngine& shared();

    bool isAvailable() const override { return isModelInstalled(); }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperLarge; }
    bool isModelInstalled() const { return false; }

signals:
    void isModelInstalledChanged();

private:
    LargeWhisperEngine() = default;
};
