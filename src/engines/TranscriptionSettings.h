#pragma once

#include "engines/TranscriptionEngine.h"

#include <QList>
#include <functional>

// The user's engine choice and the pick of an engine for each job. Holds no state: every call
// reads the settings, the engines and the connectivity monitor afresh. Main thread only.
namespace TranscriptionSettings {

inline constexpr auto engineKey = "transcriptionEngine";
inline constexpr auto autoPickKey = "autoPickLocalForPaste";
inline constexpr auto languageKey = "transcribeLanguage";

// The stored engine when it names a supported kind, else the one recommended for this computer.
TranscriptionEngineKind defaultEngine();
void setDefaultEngine(TranscriptionEngineKind kind);
bool autoPickLocalForPaste();
// The language setting as stored ("en" when absent).
QString language();
// Some supported engine can transcribe now.
bool anythingReady();
// The engine for a job. Always an engine, which may not be available.
TranscriptionEngine* resolve(TranscriptionContext context);

// The pick itself, over whatever engines and facts it is given.
struct Inputs {
    TranscriptionEngineKind chosen;
    QList<TranscriptionEngineKind> supported;
    std::function<TranscriptionEngine*(TranscriptionEngineKind)> engineFor;
    bool autoPickLocalForPaste = true;
    bool online = true;
};
TranscriptionEngine* pick(TranscriptionContext context, const Inputs& inputs);

}  // namespace TranscriptionSettings
