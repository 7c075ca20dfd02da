#pragma once

#include "history/DebouncedFileWriter.h"
#include "history/HistoryEntry.h"

#include <QObject>
#include <QStringList>
#include <memory>

// Every finished transcript, newest first, kept in "history.json" in the data folder. Changes
// show at once in entries() and reach the file at most 0.4 s later through the debounced
// writer, or at exit through flushSync().
//
// Nothing the file holds is lost to a save. A file that can't be decoded is copied aside and
// its readable entries are kept; a file of more entries than the cap is copied aside before
// the first save trims it. A "history.json" that can't be opened (another owner, a FIFO) is
// never written over: new transcripts go to "history.pending.json" beside it, and are merged
// back into the history at the first start that can read it again; so is one far larger than
// a history can be. A failed save stays pending and is tried again. What the user must know is
// announced as a sentence.
// Main thread only.
class HistoryStore : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEntries = 1000;
    static inline const QString fileName = QStringLiteral("history.json");
    static inline const QString pendingFileName = QStringLiteral("history.pending.json");
    // The largest file read: a thousand hour-long transcripts stay far below it, so a larger
    // file is not one this app wrote, and reading it would only cost memory (and a copy of it
    // the disk). It is left untouched, as a file that can't be opened is.
    static constexpr qint64 largestFile = qint64(256) * 1024 * 1024;

    // Loads `directory`/history.json. `retryMs`: how soon a failed save is tried again.
    explicit HistoryStore(const QString& directory, QObject* parent = nullptr, int retryMs = 15'000);
    ~HistoryStore() override;

    const QList<HistoryEntry>& entries() const { return entries_; }
    const QString& filePath() const { return path_; }
    // Where saves go: history.json, or the pending file while history.json can't be read;
    // empty when neither can be used (the entries then live only as long as the process).
    const QString& savePath() const { return savePath_; }

    // At the front; the oldest fall off past the cap.
    void add(HistoryEntry entry);
    // Removes every entry with this id (a miss still saves).
    void remove(const QUuid& id);
    // Puts `entry` where the entry with its id is (at the front when there is none).
    void replace(HistoryEntry entry);
    void clear();

    DebouncedFileWriter& saver();
    // Writes a save still waiting; called at exit.
    void flushSync();

    // What went wrong while loading, each a sentence the user should read once; taken, so a
    // second call answers nothing. Later trouble is announced by problemFound().
    QStringList takeProblems();

signals:
    void entriesChanged();
    // Something the user must know about their history (a save that fails), once per trouble.
    void problemFound(const QString& sentence);

private:
    void load();
    QList<HistoryEntry> readable(const QByteArray& bytes, const QString& path);
    void mergePending();
    void setEntries(QList<HistoryEntry> entries);
    void scheduleSave();
    void onWritten(bool ok);

    QString path_;
    QString pendingPath_;
    QString savePath_;
    int retryMs_;
    QList<HistoryEntry> entries_;
    QStringList problems_;
    bool pendingMerged_ = false;
    bool saveTroubleTold_ = false;
    std::unique_ptr<DebouncedFileWriter> saver_;
};
