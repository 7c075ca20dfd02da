#pragma once

#include "core/Error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One saved transcript: a listening session, a dictation or a rewrite. A value; identified by id.
struct HistoryEntry {
    enum class Source { listen, dictate, rewrite };

    QUuid id;
    QDateTime createdAt;  // UTC, whole seconds
    QString text;         // for a rewrite: the text as it was before
    double durationSeconds = 0;
    int chunkCount = 1;
    Source source = Source::listen;
    std::optional<QString> engine;  // the engine's stored identifier

    // A new entry made now, with a fresh id.
    static HistoryEntry make(QString text, double durationSeconds, int chunkCount, Source source,
                             std::optional<QString> engine);

    bool operator==(const HistoryEntry&) const = default;
};

namespace HistorySource {
QString rawValue(HistoryEntry::Source source);
std::optional<HistoryEntry::Source> fromRawValue(const QString& raw);
}  // namespace HistorySource

// The file's JSON: an array of entry objects, newest first, keys sorted, no pretty-printing.
namespace HistoryJson {
QJsonObject encode(const HistoryEntry& entry);
QByteArray encode(const QList<HistoryEntry>& entries);
// Every entry of the file, or the reason the file can't be read as a history: one entry that is
// not what the file must hold makes the whole file unreadable.
Result<QList<HistoryEntry>> decode(const QByteArray& json);

// What can be saved from a file whose entries are not all readable.
struct Salvage {
    QList<HistoryEntry> entries;  // the readable ones, in file order
    int unreadable = 0;           // entries left out
    QString firstProblem;         // why the first one was left out ("entry 3 has no text")
};
// The readable entries of a list; fails only when the file is not a JSON list at all.
Result<Salvage> decodeSalvaging(const QByteArray& json);
}  // namespace HistoryJson
