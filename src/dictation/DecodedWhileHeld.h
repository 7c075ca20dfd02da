#pragma once

#include "engines/LiveSpeechDecoder.h"
#include "engines/TranscriptionEngine.h"

#include <QObject>
#include <memory>
#include <optional>

namespace platform {
class AudioCapture;
class SpeechRecognizer;
}

// System speech hearing a hold while the key is down: its streaming decoder is fed from the
// microphone during the hold, so at the release only the last fraction of a second is left to
// decode. It answers as the engine it stands for. Where the decoder did not run (no model for
// the language, the microphone would not take a second listener), that engine hears the take's
// file as before. The recogniser, the capture and the engine must outlive it.
class DecodedWhileHeld : public QObject, public TranscriptionEngine {
    Q_OBJECT
public:
    bool isAvailable() const override { return engine_.isAvailable(); }
    TranscriptionEngineKind id() const override { return engine_.id(); }
    QString displayName() const override { return engine_.displayName(); }
    // The key is up: the decoder hears nothing more and finishes what it has, while the take's
    // file is closed and screened.
    void stop();
    // The words decoded during the hold, once the key is up and the take's file is complete.
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;

    // Letting one go stops its listening, and deletes it once its model has loaded, without
    // waiting for the load.
    struct Drop {
        void operator()(DecodedWhileHeld* decoder) const;
    };
    using Handle = std::unique_ptr<DecodedWhileHeld, Drop>;
    // Starts decoding from `capture` at once.
    static Handle listen(platform::SpeechRecognizer& recognizer, platform::AudioCapture& capture, TranscriptionEngine& systemSpeech,
                         QString locale) {
        return Handle(new DecodedWhileHeld(recognizer, capture, systemSpeech, std::move(locale)));
    }

signals:
    void startEnded();

private:
    DecodedWhileHeld(platform::SpeechRecognizer& recognizer, platform::AudioCapture& capture, TranscriptionEngine& systemSpeech,
                     QString locale);
    QCoro::Task<void> start(QString locale);
    // The decoder's words, once its model has loaded; nothing when it did not run.
    QCoro::Task<std::optional<QString>> finishDecoding();

    LiveSpeechDecoder decoder_;
    TranscriptionEngine& engine_;
    std::optional<bool> running_;  // unknown while the model loads
    std::optional<QCoro::Task<std::optional<QString>>> finishing_;
};
