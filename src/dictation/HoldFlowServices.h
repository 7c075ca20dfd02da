#pragma once

#include "platform/MicrophoneGate.h"
#include "dictation/TypingGate.h"

#include <QCoreApplication>
#include <QString>

class APIKeys;
class EngineChoice;
class PasteInjector;
class SoundCues;
class SpeechScreen;
class WordPipeline;

// What the hold flows need from the rest of the program, all of which must outlive them.
struct HoldFlowServices {
    const EngineChoice& engines;
    TypingGate& typing;
    MicrophoneGate& microphone;
    PasteInjector& injector;
    // What the engine's words become for the user (replacements, formatting, the tidy pass),
    // and the keys the rewrite asks the chat model with.
    const WordPipeline& words;
    const APIKeys& keys;
    // What keeps a take with no speech from the engines.
    const SpeechScreen& speech;
    // The start and stop cues of a hold; none: silent.
    SoundCues* cues = nullptr;

    // What the user is told when the permission is missing.
    QString untrustedText() const {
        const QString reason = typing.untrustedReason();
        return reason.isEmpty() ? QCoreApplication::translate("HoldFlow", "Let Susso type for you, then try again") : reason;
    }
};
