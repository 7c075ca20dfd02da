/*
 * Keeps the list of transcripts in memory and passes each change to the debounced writer as a
 * snapshot. Loading runs in the constructor and settles savePath_, on which all later saving
 * depends: the history file, the pending file, or empty for no saving. Changes build a new list,
 * give it to setEntries(), which signals only a real difference, and then call scheduleSave().
 * Outcomes come back through onWritten(), which also decides when a merged pending file may go.
 */
#include "history/HistoryStore.h"

#include "core/Log.h"
#include "core/RegularFile.h"
#include "history/CorruptBackups.h"
#include "services/SussoStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

HistoryStore::HistoryStore(const QString& directory, QObject* parent, int retryMs)
    : QObject(parent),
      path_(QDir(directory).filePath(fileName)),
      pendingPath_(QDir(directory).filePath(pendingFileName)),
      retryMs_(retryMs) {
    // Nobody can be connected to the signals yet, so load() sets entries_ directly and collects
    // its sentences in problems_ for takeProblems().
    QDir().mkpath(directory);
    load();
}

// Writes nothing by itself: a save still waiting is lost unless flushSync() ran before.
HistoryStore::~HistoryStore() = default;

void HistoryStore::load() {
    Result<std::optional<QByteArray>> file = RegularFile::read(path_, largestFile);
    if (!file) {
        // Whatever is there may be the user's whole history: leave it alone, and keep new
        // transcripts beside it, where a later start finds them.
        qCWarning(appLog).noquote() << "The history file is left untouched:" << file.error().message;
        Result<std::optional<QByteArray>> pending = RegularFile::read(pendingPath_, largestFile);
        if (!pending) {
            problems_ << tr("Susso can't open your history file, so it leaves it untouched; new transcripts are "
                            "kept only until Susso quits. %1 %2")
                             .arg(file.error().message, pending.error().message);
            // savePath_ stays empty here, which turns scheduleSave() into a no-op.
            return;
        }
        savePath_ = pendingPath_;
        // These entries are not marked as merged, so onWritten() leaves the pending file in place;
        // it is the only file being saved to.
        if (*pending) entries_ = readable(**pending, pendingPath_);
        problems_ << tr("Susso can't open your history file, so it leaves it untouched and saves new transcripts "
                        "beside it in %1. %2")
                         .arg(pendingFileName, file.error().message);
        return;
    }
    // Must be set before mergePending(), whose save creates the writer with this path.
    savePath_ = path_;
    if (*file) {
        entries_ = readable(**file, path_);
        // Nothing is trimmed here; add() does that. With 1200 entries loaded, the next add() makes
        // 1201 and cuts them to 1000.
        if (entries_.size() > maxEntries) {
            // The first save keeps the newest ones only: the rest stay readable in a copy.
            const QString copy = CorruptBackups::backupStoreFile(path_, QStringLiteral("untrimmed"), **file);
            qCInfo(appLog).noquote() << "The history holds" << entries_.size() << "entries; the file as it was is kept as"
                                     << copy;
        }
    }
    mergePending();
}

// Decodes what it can and copies the bytes aside when anything is left out, before a save can
// replace the file. If the copy could not be written, the sentence names the file itself.
QList<HistoryEntry> HistoryStore::readable(const QByteArray& bytes, const QString& path) {
    const Result<HistoryJson::Salvage> decoded = HistoryJson::decodeSalvaging(bytes);
    const QString name = QFileInfo(path).fileName();
    if (!decoded) {
        qCWarning(appLog).noquote() << decoded.error().message;
        const QString copy = CorruptBackups::backupStoreFile(path, QStringLiteral("corrupt"), bytes);
        problems_ << tr("Your history file %1 could not be read, so the history starts empty; the file is kept as %2.")
                         .arg(name, copy.isEmpty() ? name : copy);
        return {};
    }
    if (decoded->unreadable > 0) {
        qCWarning(appLog).noquote() << decoded->unreadable << "history entries left out, the first:" << decoded->firstProblem;
        const QString copy = CorruptBackups::backupStoreFile(path, QStringLiteral("corrupt"), bytes);
        const QString kept = copy.isEmpty() ? name : copy;
        problems_ << (decoded->unreadable == 1
                          ? tr("One entry of your history could not be read and is left out; the file as it was is kept as %1.")
                                .arg(kept)
                          : tr("%1 entries of your history could not be read and are left out; the file as it was is kept as %2.")
                                .arg(decoded->unreadable)
                                .arg(kept));
    }
    return decoded->entries;
}

void HistoryStore::mergePending() {
    Result<std::optional<QByteArray>> pending = RegularFile::read(pendingPath_, largestFile);
    if (!pending || !*pending) return;
    // Made while history.json could not be read, so newer than everything in it.
    QList<HistoryEntry> merged = readable(**pending, pendingPath_);
    // An id can be in both files when the program ended after the merged list was saved but before
    // the pending file was removed. The entry in history.json then wins: pending E, D and history
    // D, C give E, D, C.
    QSet<QUuid> known;
    for (const HistoryEntry& entry : std::as_const(entries_)) known.insert(entry.id);
    merged.removeIf([&known](const HistoryEntry& entry) { return known.contains(entry.id); });
    merged.append(entries_);
    entries_ = std::move(merged);
    // The pending file stays until onWritten() hears of a successful save; removed now, its
    // transcripts would be on no disk if that save failed.
    pendingMerged_ = true;
    qCInfo(appLog) << "Merged the transcripts saved while the history file could not be read";
    scheduleSave();
}

QStringList HistoryStore::takeProblems() { return std::exchange(problems_, {}); }

void HistoryStore::add(HistoryEntry entry) {
    QList<HistoryEntry> next = entries_;
    next.prepend(std::move(entry));
    // The list is newest first, so cutting its end drops the oldest.
    if (next.size() > maxEntries) next.resize(maxEntries);
    setEntries(std::move(next));
    scheduleSave();
}

void HistoryStore::remove(const QUuid& id) {
    QList<HistoryEntry> next = entries_;
    // An unknown id leaves the list equal, so entriesChanged() stays silent.
    next.removeIf([&id](const HistoryEntry& entry) { return entry.id == id; });
    setEntries(std::move(next));
    scheduleSave();
}

void HistoryStore::replace(HistoryEntry entry) {
    QList<HistoryEntry> next = entries_;
    auto it = std::find_if(next.begin(), next.end(), [&entry](const HistoryEntry& e) { return e.id == entry.id; });
    // Goes through add(), so the cap holds for an entry that was not found.
    if (it == next.end()) return add(std::move(entry));
    *it = std::move(entry);
    setEntries(std::move(next));
    scheduleSave();
}

void HistoryStore::clear() {
    setEntries({});
    scheduleSave();
}

// Made at first use, because the writer takes its path once and load() must have chosen it. Call
// it only when savePath_ is not empty, as scheduleSave() checks.
DebouncedFileWriter& HistoryStore::saver() {
    if (!saver_) {
        saver_ = std::make_unique<DebouncedFileWriter>(savePath_, 400, retryMs_);
        connect(saver_.get(), &DebouncedFileWriter::written, this, &HistoryStore::onWritten);
        connect(saver_.get(), &DebouncedFileWriter::failed, this, [this](const QString& reason) {
            // One announcement for a run of failures; onWritten() clears the flag at the next
            // success, so later trouble is told again.
            if (saveTroubleTold_) return;
            saveTroubleTold_ = true;
            emit problemFound(tr("Susso can't save your history: %1 Your transcripts are kept while Susso runs, "
                                 "and saving is tried again.")
                                  .arg(reason));
        });
    }
    return *saver_;
}

void HistoryStore::onWritten(bool ok) {
    if (!ok) return;
    saveTroubleTold_ = false;
    // The merged transcripts are in history.json now.
    if (pendingMerged_ && savePath_ == path_) {
        pendingMerged_ = false;
        QFile::remove(pendingPath_);
    }
}

void HistoryStore::flushSync() {
    // No writer means that no save was ever asked for.
    if (!saver_) return;
    // The writer's flushSync() emits no signal, so the follow-up of a successful write is called
    // here.
    if (saver_->flushSync()) onWritten(true);
}

void HistoryStore::setEntries(QList<HistoryEntry> entries) {
    // Compares by value, so replacing an entry with an identical one signals nothing.
    if (entries == entries_) return;
    entries_ = std::move(entries);
    emit entriesChanged();
}

void HistoryStore::scheduleSave() {
    if (savePath_.isEmpty()) return;
    // The encoder shares the list (copy on write), so the main thread copies nothing here.
    saver().schedule([entries = entries_]() -> std::optional<QByteArray> { return HistoryJson::encode(entries); });
}
