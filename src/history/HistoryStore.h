#pragma once

// Stand-in until the history store lands: the same interface, kept in memory.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

struct HistoryEntry {
    QUuid id;
    QDateTime createdAt;
    QString text;
    double durationSeconds = 0;
    int chunkCount = 1;
    enum class Source { listen, dictate, rewrite } source = Source::listen;
    std::optional<QString> engine;

    static HistoryEntry make(QString text, double durationSeconds, int chunkCount, Source source,
                             std::optional<QString> engine) {
        return HistoryEntry{QUuid::createUuid(), QDateTime::currentDateTimeUtc(), std::move(text), durationSeconds,
                            chunkCount, source, std::move(engine)};
    }
};

class HistoryStore {
public:
    static HistoryStore& shared() {
        static HistoryStore store;
        return store;
    }
    void add(HistoryEntry entry) { entries_.prepend(std::move(entry)); }
    const QList<HistoryEntry>& entries() const { return entries_; }

private:
    QList<HistoryEntry> entries_;
};
