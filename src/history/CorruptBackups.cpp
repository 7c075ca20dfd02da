#include "history/CorruptBackups.h"

#include "core/Clock.h"
#include "services/SussoStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace CorruptBackups {

bool backupCorruptStoreFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) return false;
    const qint64 stamp = Clock::shared().wallNow().toSecsSinceEpoch();
    const QString suffix = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    QString backup = file.dir().filePath(file.completeBaseName() + QStringLiteral(".corrupt-%1").arg(stamp) + suffix);
    // Two bad starts within one second: the second copy gets its own name rather than none.
    for (int n = 1; QFileInfo::exists(backup); ++n)
        backup = file.dir().filePath(file.completeBaseName() + QStringLiteral(".corrupt-%1-%2").arg(stamp).arg(n) + suffix);
    if (QFile::copy(path, backup)) SussoStorage::protectFile(backup);
    pruneCorruptBackups(path, 3);
    return true;
}

void pruneCorruptBackups(const QString& path, int keep) {
    const QFileInfo file(path);
    QDir dir = file.dir();
    if (!dir.exists()) return;
    const QString prefix = file.completeBaseName() + QStringLiteral(".corrupt-");
    QFileInfoList backups;
    for (const QFileInfo& item : dir.entryInfoList(QDir::Files | QDir::Hidden))
        if (item.fileName().startsWith(prefix) && item.suffix() == file.suffix()) backups << item;
    if (backups.size() <= keep) return;
    std::sort(backups.begin(), backups.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified() ||
               (a.lastModified() == b.lastModified() && a.fileName() > b.fileName());
    });
    for (qsizetype i = keep; i < backups.size(); ++i) QFile::remove(backups[i].filePath());
}

}  // namespace CorruptBackups
