#pragma once

#include "history/HistoryEntry.h"

#include <QList>
#include <QString>

// What the history window says about an entry, and which entries a search keeps.
namespace HistoryTexts {

// "Listen", "Dictated", "Before rewrite".
QString sourceLabel(HistoryEntry::Source source);
// The engine's display name for a stored identifier; empty for one we don't know.
QString engineName(const std::optional<QString>& identifier);
// The row's duration: "42s" below a minute, "1m 15s" from a minute on.
QString rowDuration(double seconds);
// "Dictated · 75s · 12 characters · Whisper small.en".
QString detailLine(const HistoryEntry& entry);
// The row's date ("Mar 4, 2026, 9:05 AM") and the detail's ("Wednesday, March 4, 2026 at 9:05:12 AM").
QString rowDate(const QDateTime& when);
QString detailDate(const QDateTime& when);
// Characters as a reader counts them (a flag or an accented letter is one).
int perceivedLength(const QString& text);

// The entries whose text holds `search`, ignoring case, in store order; all of them for an
// empty search. Only the text is searched.
QList<HistoryEntry> filter(const QList<HistoryEntry>& entries, const QString& search);

}  // namespace HistoryTexts
