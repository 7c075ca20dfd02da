/*
 * Makes history entries and turns them into the file's JSON and back. Reading goes through one
 * path: decodeSalvaging() parses the list and hands each value to decodeEntry(), which answers an
 * entry or a phrase saying what is wrong with it. decode() is the strict form on top, which
 * refuses the list as soon as one entry was left out. The source names written by rawValue() are
 * part of the file format, as are the keys in encode().
 */
#include "history/HistoryEntry.h"

#include "core/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <QCoreApplication>

namespace {

// Code 1 means the whole file is refused, code 2 in decodeEntry() a single entry. `why` is a
// phrase without a full stop, since it lands inside the sentence.
Error undecodable(const QString& why) {
    return Error{QStringLiteral("Susso.History"), 1, QCoreApplication::translate("HistoryEntry", "The history file can't be read: %1.").arg(why)};
}

QString dateText(const QDateTime& date) { return date.toUTC().toString(Qt::ISODate); }

// Canonical UUID text: 36 characters, hex digits in five groups.
bool isUuidText(const QString& text) {
    // QUuid::fromString() also takes the form in braces, which has 38 characters; the length check
    // keeps that out.
    if (text.size() != 36) return false;
    // fromString() answers the null id both for bad text and for the all-zero id, so the latter is
    // compared as text.
    return !QUuid::fromString(text).isNull() || text == QStringLiteral("00000000-0000-0000-0000-000000000000");
}

}  // namespace

HistoryEntry HistoryEntry::make(QString text, double durationSeconds, int chunkCount, Source source,
                                std::optional<QString> engine) {
    QDateTime now = Clock::shared().wallNow().toUTC();
    // Drops the milliseconds, which dateText() doesn't write: 12:34:56.789 becomes 12:34:56.
    // Otherwise an entry would no longer equal itself once read back.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return HistoryEntry{QUuid::createUuid(), now, std::move(text), durationSeconds, chunkCount, source, std::move(engine)};
}

namespace HistorySource {

QString rawValue(HistoryEntry::Source source) {
    switch (source) {
    case HistoryEntry::Source::listen: return QStringLiteral("listen");
    case HistoryEntry::Source::dictate: return QStringLiteral("dictate");
    case HistoryEntry::Source::rewrite: return QStringLiteral("rewrite");
    }
    return {};
}

// Searches with rawValue(), so both directions share one set of names. A new source must also join
// this list, or its entries are written but refused when read.
std::optional<HistoryEntry::Source> fromRawValue(const QString& raw) {
    for (auto source : {HistoryEntry::Source::listen, HistoryEntry::Source::dictate, HistoryEntry::Source::rewrite})
        if (rawValue(source) == raw) return source;
    return std::nullopt;
}

}  // namespace HistorySource

namespace HistoryJson {

QJsonObject encode(const HistoryEntry& entry) {
    QJsonObject object{
        {QStringLiteral("id"), entry.id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("createdAt"), dateText(entry.createdAt)},
        {QStringLiteral("text"), entry.text},
        {QStringLiteral("durationSeconds"), entry.durationSeconds},
        {QStringLiteral("chunkCount"), entry.chunkCount},
        {QStringLiteral("source"), HistorySource::rawValue(entry.source)},
    };
    // Without an engine the key is left out; decodeEntry() reads a missing key and a null alike.
    if (entry.engine) object.insert(QStringLiteral("engine"), *entry.engine);
    return object;
}

QByteArray encode(const QList<HistoryEntry>& entries) {
    QJsonArray array;
    for (const HistoryEntry& entry : entries) array.append(encode(entry));
    // QJsonObject keeps its keys sorted, so the output is stable.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

namespace {

// One entry of the list, or the reason it is not one (a phrase: "entry 3 has no text").
Result<HistoryEntry> decodeEntry(const QJsonValue& value, qsizetype index) {
    // Counts from 1 for the reader: index 2 is "entry 3".
    const QString where = QStringLiteral("entry %1").arg(index + 1);
    auto bad = [&where](const char* what) { return std::unexpected(Error{QStringLiteral("Susso.History"), 2, where + QLatin1String(what)}); };
    if (!value.isObject()) return bad(" is not an object");
    const QJsonObject object = value.toObject();
    // The id, date and text are required. The other keys may be missing, and the entry then keeps
    // the defaults of its type; one that is there with the wrong type refuses the entry.
    HistoryEntry entry;

    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!id.isString() || !isUuidText(id.toString())) return bad(" has no valid id");
    entry.id = QUuid::fromString(id.toString());

    const QJsonValue created = object.value(QStringLiteral("createdAt"));
    entry.createdAt = QDateTime::fromString(created.toString(), Qt::ISODate);
    if (!created.isString() || !entry.createdAt.isValid()) return bad(" has no valid date");
    // A time with an offset is brought to UTC: 01:30 at +02:00 becomes 23:30 of the day before.
    entry.createdAt = entry.createdAt.toUTC();

    const QJsonValue text = object.value(QStringLiteral("text"));
    if (!text.isString()) return bad(" has no text");
    entry.text = text.toString();

    if (const QJsonValue duration = object.value(QStringLiteral("durationSeconds")); !duration.isUndefined()) {
        if (!duration.isDouble()) return bad(" has a bad duration");
        entry.durationSeconds = duration.toDouble();
    }
    if (const QJsonValue chunks = object.value(QStringLiteral("chunkCount")); !chunks.isUndefined()) {
        // The range check comes before the cast because converting a double outside int's range is
        // undefined. 3.0 passes, 3.5 and 3000000000 don't.
        const double value = chunks.toDouble(std::nan(""));
        if (!chunks.isDouble() || value != std::floor(value) || std::abs(value) > 2147483647.0)
            return bad(" has a bad chunk count");
        entry.chunkCount = int(value);
    }
    if (const QJsonValue source = object.value(QStringLiteral("source")); !source.isUndefined()) {
        const auto known = HistorySource::fromRawValue(source.toString());
        if (!source.isString() || !known) return bad(" has an unknown source");
        entry.source = *known;
    }
    if (const QJsonValue engine = object.value(QStringLiteral("engine")); !engine.isUndefined() && !engine.isNull()) {
        if (!engine.isString()) return bad(" has a bad engine");
        entry.engine = engine.toString();
    }
    return entry;
}

}  // namespace

// A syntax error or a top level that is no list fails the whole call; after that each entry stands
// alone. Of five entries with the third and fifth bad, three are kept, `unreadable` is 2 and
// `firstProblem` speaks of entry 3. An empty list is a success with no entries.
Result<Salvage> decodeSalvaging(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) return std::unexpected(undecodable(parseError.errorString()));
    if (!document.isArray()) return std::unexpected(undecodable(QStringLiteral("it is not a list")));

    Salvage salvage;
    const QJsonArray array = document.array();
    salvage.entries.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        Result<HistoryEntry> entry = decodeEntry(array[i], i);
        if (entry) {
            salvage.entries.append(std::move(*entry));
        } else {
            if (salvage.unreadable == 0) salvage.firstProblem = entry.error().message;
            ++salvage.unreadable;
        }
    }
    return salvage;
}

Result<QList<HistoryEntry>> decode(const QByteArray& json) {
    Result<Salvage> salvage = decodeSalvaging(json);
    if (!salvage) return std::unexpected(salvage.error());
    // The phrase is wrapped in the file's sentence: "The history file can't be read: entry 3 has
    // no text."
    if (salvage->unreadable > 0) return std::unexpected(undecodable(salvage->firstProblem));
    return std::move(salvage->entries);
}

}  // namespace HistoryJson
