#pragma once

#include <QList>
#include <QString>
#include <optional>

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

// Whether live listening can run on this computer. Until the live session exists, never.
bool liveCanRun();
// The mode to use now: the stored choice, with an absent, unknown or live choice that can't run
// turned into every 10 seconds.
ListenMode effective();
void setCurrent(ListenMode mode);
// Seconds to the next chunk cut for the stored choice, looked up afresh before every wait.
double chunkInterval();

}  // namespace ListenModes
