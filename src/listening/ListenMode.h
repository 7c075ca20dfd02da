#pragma once

#include "engines/TranscriptionEngineKind.h"

#include <QList>
#include <QString>
#include <optional>

class SystemSpeechEngine;

// How often the words come back while listening. Stored as text under "listenMode".
enum class ListenMode { live, every5, every10, every20, onStop };

namespace ListenModes {

inline constexpr auto key = "listenMode";
// "stop" waits this long: in effect, one chunk until the user stops.
inline constexpr double onStopInterval = 99999;

// Every mode, in the order they are offered.
const QList<ListenMode>& allCases();
QString storedValue(ListenMode mode);
std::optional<ListenMode> fromStoredValue(const QString& value);
// "As I speak", "Every 5 seconds", …
QString label(ListenMode mode);
// The sentence under a chunked mode's choice (the live note depends on the engines).
QString note(ListenMode mode);

// How far System speech is from listening live on this computer. `speech` is the app's System
// speech engine, null where the platform has no recogniser.
enum class LiveSupport {
    noRecogniser,     // the platform has no system recogniser at all
    noLanguageFiles,  // it has one, without a model for the user's language
    ready,
};
LiveSupport liveSupport(const SystemSpeechEngine* speech);
// Whether live listening can run on this computer: System speech has the user's language.
bool liveCanRun(const SystemSpeechEngine* speech);

// The mode to use for a stored choice: the choice itself, with an absent, unknown or live
// choice that can't run turned into every 10 seconds.
ListenMode effective(const QString& stored, bool liveCanRun);
// The same for the stored choice and this computer, now.
ListenMode effective(const SystemSpeechEngine* speech);

// The sentence under the live choice, for how far live is from running and the engine chosen
// in Settings (which transcribes the take again when the user stops).
QString liveNote(LiveSupport support, TranscriptionEngineKind chosen);
QString liveNote(const SystemSpeechEngine* speech);
void setCurrent(ListenMode mode);
// Seconds to the next chunk cut for the stored choice, looked up afresh before every wait.
double chunkInterval(const SystemSpeechEngine* speech);

}  // namespace ListenModes
