#pragma once

#include "core/Error.h"
#include "engines/LiveSpeechDecoder.h"
#include "engines/TranscriptionEngineKind.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// What every speech-to-text engine offers. A language code of "auto", an empty or a null
// string asks the engine to detect the language. Main thread only.
class TranscriptionEngine {
public:
    virtual ~TranscriptionEngine() = default;
    // The engine can transcribe now, without anything more from the user.
    virtual bool isAvailable() const = 0;
    // The text in a recorded audio file; a failure carries the sentence the user reads.
    virtual QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) = 0;
    // As transcribe(), for a recording that goes on from one in which the engine heard
    // `earlierWords`: an engine that takes a prompt hears them as what was said just before;
    // the others hear the recording alone.
    virtual QCoro::Task<Result<QString>> transcribeAfter(QString filePath, QString languageCode, QString earlierWords) {
        (void)earlierWords;
        return transcribe(std::move(filePath), std::move(languageCode));
    }
    virtual QString displayName() const { return EngineKind::displayName(id()); }
    virtual TranscriptionEngineKind id() const = 0;
    // Loads ahead of a transcription what the engine would otherwise load at its start; most
    // engines have nothing to load.
    virtual void prewarm() {}

    // For an engine that can hear a take while it is still being recorded: a decoder over the
    // microphone stream, and the language tag to start it with, for the language code a
    // transcription would be given. Nothing from an engine that hears a take only once it is
    // whole, or when the language can't be heard this way.
    struct StreamDecoding {
        std::unique_ptr<LiveSpeechDecoder> decoder;
        QString locale;
    };
    virtual std::optional<StreamDecoding> streamDecoding(platform::AudioCapture& capture, const QString& languageCode) {
        Q_UNUSED(capture);
        Q_UNUSED(languageCode);
        return std::nullopt;
    }
};

// A language code that names a language, as opposed to "detect it".
inline bool isGivenLanguage(const QString& code) { return !code.isEmpty() && code != u"auto"; }
