#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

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
};

}  // namespace platform
