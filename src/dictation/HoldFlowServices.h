#pragma once

#include "dictation/MicrophoneGate.h"
#include "dictation/TypingGate.h"

#include <QString>

class EngineChoice;
class PasteInjector;

// What the hold flows need from the rest of the program, all of which must outlive them.
struct HoldFlowServices {
    const EngineChoice& engines;
    TypingGate& typing;
    MicrophoneGate& microphone;
    PasteInjector& injector;

    // What the user is told when the permission is missing.
    QString untrustedText() const {
        const QString reason = typing.untrustedReason();
        return reason.isEmpty() ? QStringLiteral("Let Susso type for you, then try again") : reason;
    }
};
