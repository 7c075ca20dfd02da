#pragma once

#include "engines/TranscriptionEngineKind.h"
#include "listening/ListeningSession.h"

#include <QString>
#include <optional>

// The words the transcript panel shows for a state of the listening session.
namespace PanelTexts {

using Status = ListeningSession::State;

// "Listening", "Writing it down", the error's own text, "Done" or "Ready".
QString statusText(Status status, const QString& errorText, bool hasCopyable);

// Whole minutes, then seconds with two digits ("0:07", "12:30"); a negative span reads 0:00.
QString elapsed(qint64 seconds);

// While live and the chosen engine is not the system recogniser: "System speech → " and the
// chosen engine's short name; otherwise the name of the engine that answered last, if any.
QString engineLabel(bool isLive, TranscriptionEngineKind chosen, const QString& lastEngineName);
QString shortName(TranscriptionEngineKind kind);

// What the panel says while there is nothing to show yet.
QString hint(Status status, const QString& listenShortcut);

// The tail of the transcript for the collapsed bar: trimmed, at most the last 120 characters.
QString latestLine(const QString& transcript);

}  // namespace PanelTexts
