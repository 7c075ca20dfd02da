#pragma once

#include "history/DebouncedFileWriter.h"
#include "history/HistoryEntry.h"

#include <QObject>
#include <memory>

// Every finished transcript, newest first, kept in "history.json" in the data folder. Changes
// show at once in entries() and reach the file at most 0.4 s later through the debounced
// writer, or at exit through flushSync(). A file that can't be decoded is copied aside and the
// history starts empty. Main thread only.
class HistoryStore : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEntries = 1000;
    static inline const QString fileName = QStringLiteral("history.json");

    // Loads `directory`/history.json.
    explicit HistoryStore(const QString& directory, QObject* parent = nullptr);
    ~HistoryStore() override;

    // The one store, over the data folder; created on first use.
    static HistoryStore& shared();

    const QList<HistoryEntry>& entries() const { return entries_; }
    const QString& filePath() const { return path_; }

    // At the front; the oldest fall off past the cap.
    void add(HistoryEntry entry);
    // Removes every entry with this id (a miss still saves).
    void remove(const QUuid& id);
    void clear();

    DebouncedFileWriter& saver();
    // Writes a save still waiting; called at exit.
    void flushSync();

signals:
    void entriesChanged();

private:
    void setEntries(QList<HistoryEntry> entries);
    void scheduleSave();

    QString path_;
    QList<HistoryEntry> entries_;
    std::unique_ptr<DebouncedFileWriter> saver_;
};
