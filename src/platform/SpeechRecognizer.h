#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <QCoreApplication>

namespace platform {

// A recognition of live speech: samples go in as they are captured, and each call answers what
// the recogniser hears so far. Utterances end where the recogniser detects silence. Used from
// one thread at a time.
class LiveRecognition {
public:
    struct Heard {
        // The hypothesis for the utterance in progress; empty between utterances.
        QString partial;
        // Final hypotheses of the utterances that ended during this call, in order, spaced so
        // that concatenating every final of the recognition gives the whole text.
        QStringList finals;
    };
    virtual ~LiveRecognition() = default;
    // 16 kHz mono 16-bit samples, in stream order.
    virtual Heard feed(const std::int16_t* samples, std::size_t count) = 0;
    // The input has ended: the utterance in progress is final.
    virtual Heard finish() = 0;
    // The recogniser has heard this microphone before and has fitted itself to it; a cold one
    // mishears the first seconds it is given more often than a decoding of the whole recording.
    virtual bool isWarm() const { return true; }
};

// The system's speech recogniser. Languages are named by BCP 47 tags ("en", "en-US"); a
// language is supported when the system has an acoustic model for it installed.
class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;
    // The installed model's tag for a language ("en" and "en-GB" both find "en-US"), or nothing.
    virtual std::optional<QString> supportedLocale(const QString& tag) = 0;
    // The system package that holds a language's model, or nothing when none exists.
    virtual std::optional<QString> packageFor(const QString& tag) = 0;
    // Installs the package through the system's package service, reporting progress in 0…1
    // on the main thread. Fails with a sentence that names the package to install by hand.
    virtual QCoro::Task<Result<void>> installPackage(QString package, std::function<void(double)> progress) = 0;
    // The final hypothesis for a whole utterance of 16 kHz mono 16-bit samples. Blocks; callable
    // from any thread (calls are serialised inside).
    virtual Result<QString> recognize(const QString& locale, const std::vector<short>& samples) = 0;
    // A live recognition for a supported locale, with its own decoder. Blocks while the model
    // loads; callable from any thread.
    virtual Result<std::unique_ptr<LiveRecognition>> startLive(const QString& locale) {
        Q_UNUSED(locale);
        return failure(QStringLiteral("Susso.AppleSpeech"), -306, QCoreApplication::translate("SpeechRecognizer", "System speech can't listen live on this computer."));
    }
};

}  // namespace platform
