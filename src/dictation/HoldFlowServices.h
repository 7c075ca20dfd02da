#pragma once

#include "engines/TranscriptionEngine.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

class PasteInjector;

// What the hold flows need from the rest of the program. The composition root fills in the
// engine pick (the app's engines) and the permission checks, which live above this room; the
// rest defaults to the program's own services.
struct HoldFlowServices {
    // Some engine can transcribe now.
    std::function<bool()> anythingReady;
    // The engine for a job.
    std::function<TranscriptionEngine*(TranscriptionContext)> resolve;
    // Looks at the typing permission afresh, answers the last-known one, asks for it.
    std::function<void()> refreshTrust;
    std::function<bool()> isTrusted;
    std::function<void()> promptTrust;
    // What the user is told when the permission is missing.
    QString untrustedText() const {
        const QString reason = untrustedReason ? untrustedReason() : QString();
        return reason.isEmpty() ? QStringLiteral("Let Susso type for you, then try again") : reason;
    }
    // Where the desktop lacks a route rather than a permission, the sentence saying what to set up.
    std::function<QString()> untrustedReason;
    // Whether recording is allowed.
    std::function<QCoro::Task<bool>()> requestMicrophone;
    // The tidy pass; never fails.
    std::function<QCoro::Task<QString>(QString)> tidy;
    // The user's OpenAI key, or empty.
    std::function<QString()> openAIKey;
    // Starts loading a slow engine's model while the user speaks (the large Whisper model).
    std::function<void(TranscriptionEngine&)> prewarm;
    PasteInjector* injector = nullptr;

    // The program's own services for everything but the engine pick, the permissions and the
    // injector.
    static HoldFlowServices standard();
};
