#include "history/HistoryStore.h"

#include "history/CorruptBackups.h"
#include "services/SussoStorage.h"

#include <QDir>
#include <QFile>

HistoryStore::HistoryStore(const QString& directory, QObject* parent)
    : QObject(parent), path_(QDir(directory).filePath(fileName)) {
    QDir().mkpath(directory);
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    file.close();
    Result<QList<HistoryEntry>> decoded = HistoryJson::decode(bytes);
    if (decoded) {
        entries_ = std::move(*decoded);
    } else {
        qWarning("%s", qPrintable(decoded.error().message));
        CorruptBackups::backupCorruptStoreFile(path_);
    }
}

HistoryStore::~HistoryStore() = default;

HistoryStore& HistoryStore::shared() {
    static HistoryStore* store = new HistoryStore(SussoStorage::appDirectory());
    return *store;
}

void HistoryStore::add(HistoryEntry entry) {
    QList<HistoryEntry> next = entries_;
    next.prepend(std::move(entry));
    if (next.size() > maxEntries) next.resize(maxEntries);
    setEntries(std::move(next));
    scheduleSave();
}

void HistoryStore::remove(const QUuid& id) {
    QList<HistoryEntry> next = entries_;
    next.removeIf([&id](const HistoryEntry& entry) { return entry.id == id; });
    setEntries(std::move(next));
    scheduleSave();
}

void HistoryStore::clear() {
    setEntries({});
    scheduleSave();
}

DebouncedFileWriter& HistoryStore::saver() {
    if (!saver_) saver_ = std::make_unique<DebouncedFileWriter>(path_);
    return *saver_;
}

void HistoryStore::flushSync() {
    if (saver_) saver_->flushSync();
}

void HistoryStore::setEntries(QList<HistoryEntry> entries) {
    if (entries == entries_) return;
    entries_ = std::move(entries);
    emit entriesChanged();
}

void HistoryStore::scheduleSave() {
    // The encoder shares the list (copy on write), so the main thread copies nothing here.
    saver().schedule([entries = entries_]() -> std::optional<QByteArray> { return HistoryJson::encode(entries); });
}
