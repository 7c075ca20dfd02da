/*
 * Turns the raw fields of a history entry into translated, locale-aware strings, and picks the
 * entries that match a search. The functions keep no state, so each result depends on the
 * arguments, the installed translation, the default locale and the local time zone. Rows and the
 * detail share the same rounding of seconds but not the same layout: a row splits off minutes,
 * while the detail line keeps the total.
 */
#include "ui/history/HistoryTexts.h"

#include "engines/TranscriptionEngineKind.h"

#include <QLocale>
#include <algorithm>
#include <QTextBoundaryFinder>
#include <cmath>
#include <QCoreApplication>

namespace HistoryTexts {

QString sourceLabel(HistoryEntry::Source source) {
    switch (source) {
    case HistoryEntry::Source::listen: return QCoreApplication::translate("HistoryTexts", "Listen");
    case HistoryEntry::Source::dictate: return QCoreApplication::translate("HistoryTexts", "Dictated");
    case HistoryEntry::Source::rewrite: return QCoreApplication::translate("HistoryTexts", "Before rewrite");
    }
    // With no default case above, a compiler can warn when a source is added without a label.
    return {};
}

QString engineName(const std::optional<QString>& identifier) {
    if (!identifier) return {};
    const auto kind = EngineKind::fromIdentifier(*identifier);
    return kind ? EngineKind::displayName(*kind) : QString();
}

namespace {
// llround() has no defined result for NaN or infinity, so those count as 0, and so do negative
// durations.
qint64 wholeSeconds(double seconds) {
    return std::isfinite(seconds) ? std::llround(std::max(0.0, seconds)) : 0;
}
}  // namespace

QString rowDuration(double seconds) {
    // Rounded before the split, so 59.6 becomes 60 and reads "1m 0s", not "60s".
    const qint64 s = wholeSeconds(seconds);
    if (s < 60) return QStringLiteral("%1s").arg(s);
    return QCoreApplication::translate("HistoryTexts", "%1m %2s").arg(s / 60).arg(s % 60);
}

// Each step to a grapheme boundary passes one visible character: an "e" followed by a combining
// accent has size 2 but counts as 1.
int perceivedLength(const QString& text) {
    if (text.isEmpty()) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

QString detailLine(const HistoryEntry& entry) {
    QStringList parts{sourceLabel(entry.source), QStringLiteral("%1s").arg(wholeSeconds(entry.durationSeconds)),
                      QCoreApplication::translate("HistoryTexts", "%n characters", nullptr, perceivedLength(entry.text))};
    const QString engine = engineName(entry.engine);
    // Skipped when unknown, so the line does not end in a bare separator.
    if (!engine.isEmpty()) parts << engine;
    return parts.join(QStringLiteral(" · "));
}

QString rowDate(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const QLocale locale;
    // The short time format, without seconds where the locale puts them in.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    timeFormat.remove(QStringLiteral(":ss"));
    //: The date of a history row, as a QDate format: "Dec 14, 2026"
    const QString dateFormat = QCoreApplication::translate("HistoryTexts", "MMM d, yyyy");
    return QCoreApplication::translate("HistoryTexts", "%1, %2")
        .arg(locale.toString(local.date(), dateFormat), locale.toString(local.time(), timeFormat));
}

QString detailDate(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const QLocale locale;
    // The long time format with seconds, less the time zone.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removing the letter from "h:mm:ss AP t" leaves a trailing space, which trimmed() takes off
    // below.
    timeFormat.remove(u't');
    //: A long date, then a time
    return QCoreApplication::translate("HistoryTexts", "%1 at %2")
        .arg(locale.toString(local.date(), QLocale::LongFormat), locale.toString(local.time(), timeFormat.trimmed()));
}

QList<HistoryEntry> filter(const QList<HistoryEntry>& entries, const QString& search) {
    // The list is implicitly shared, so returning it whole copies no entries.
    if (search.isEmpty()) return entries;
    QList<HistoryEntry> kept;
    for (const HistoryEntry& entry : entries)
        if (entry.text.contains(search, Qt::CaseInsensitive)) kept << entry;
    return kept;
}

}  // namespace HistoryTexts
