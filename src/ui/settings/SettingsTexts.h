#pragma once

#include "engines/TranscriptionEngineKind.h"

#include <QString>

// The sentences the settings window composes from the state of the engines.
namespace SettingsTexts {

// What the system recogniser can do for live listening right now.
struct LiveFacts {
    bool platformHasRecognizer = false;
    bool localeSupported = false;
    bool modelInstalled = false;
    TranscriptionEngineKind selectedEngine = TranscriptionEngineKind::whisperLocal;
};

// The note under "As I speak"; `warning` is set for the two that say live cannot run.
struct Note {
    QString text;
    bool warning = false;
    bool operator==(const Note&) const = default;
};
Note liveNote(const LiveFacts& facts);

// "Susso 0.1.0 (0.1.0)", with "?" for a part that is not known.
QString versionText(const QString& version, const QString& build);

}  // namespace SettingsTexts
