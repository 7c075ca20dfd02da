/*
 * Keeps stamped copies of a store file beside it and deletes the older ones. backupStoreFile()
 * writes bytes it is handed and backupCorruptStoreFile() copies the file as it stands; both get a
 * name from freshBackupName() and then prune to three. Pruning finds copies by the prefix and
 * suffix that freshBackupName() builds, so the two must change together.
 */
#include "history/CorruptBackups.h"

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "services/SussoStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace CorruptBackups {

namespace {
const QString corrupt = QStringLiteral("corrupt");
}

namespace {

// A name beside `path` that no file has yet: "<name>.<kind>-<stamp>.<ext>".
QString freshBackupName(const QFileInfo& file, const QString& kind) {
    const qint64 stamp = Clock::shared().wallNow().toSecsSinceEpoch();
    const QString suffix = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    const QString base = file.completeBaseName() + u'.' + kind + u'-';
    // "history.json" of kind "corrupt" gives "history.corrupt-1700000000.json", and if that is
    // taken, "history.corrupt-1700000000-1.json".
    QString name = base + QString::number(stamp) + suffix;
    // Two bad starts within one second: the second copy gets its own name rather than none.
    for (int n = 1; QFileInfo::exists(file.dir().filePath(name)); ++n)
        name = base + QStringLiteral("%1-%2").arg(stamp).arg(n) + suffix;
    return name;
}

}  // namespace

QString backupStoreFile(const QString& path, const QString& kind, const QByteArray& contents) {
    const QFileInfo file(path);
    const QString name = freshBackupName(file, kind);
    const bool written = writeFileAtomically(file.dir().filePath(name), contents).has_value();
    pruneBackups(path, kind, 3);
    // An empty name tells the caller that the copy couldn't be written.
    return written ? name : QString();
}

bool backupCorruptStoreFile(const QString& path) {
    const QFileInfo file(path);
    // False means there was no file to back up.
    if (!file.exists()) return false;
    const QString backup = file.dir().filePath(freshBackupName(file, corrupt));
    if (QFile::copy(path, backup)) SussoStorage::protectFile(backup);
    pruneBackups(path, corrupt, 3);
    return true;
}

void pruneCorruptBackups(const QString& path, int keep) { pruneBackups(path, corrupt, keep); }

void pruneBackups(const QString& path, const QString& kind, int keep) {
    const QFileInfo file(path);
    QDir dir = file.dir();
    if (!dir.exists()) return;
    const QString prefix = file.completeBaseName() + u'.' + kind + u'-';
    QFileInfoList backups;
    // Hidden files are listed too, because a store whose name starts with a dot has backups that
    // do so as well.
    for (const QFileInfo& item : dir.entryInfoList(QDir::Files | QDir::Hidden))
        if (item.fileName().startsWith(prefix) && item.suffix() == file.suffix()) backups << item;
    if (backups.size() <= keep) return;
    // Newest first; copies with the same modification time are ordered by name, descending, so the
    // outcome doesn't depend on the listing.
    std::sort(backups.begin(), backups.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified() ||
               (a.lastModified() == b.lastModified() && a.fileName() > b.fileName());
    });
    // With five copies and a keep of 3, the entries at 3 and 4, the two oldest, are removed.
    for (qsizetype i = keep; i < backups.size(); ++i) QFile::remove(backups[i].filePath());
}

}  // namespace CorruptBackups
