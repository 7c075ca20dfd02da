#pragma once

#include <QByteArray>
#include <QString>

// For any JSON store whose file can't be used as it is: keep a copy beside it, named like
// "history.corrupt-1765000000.json", so the user's data can still be recovered by hand.
namespace CorruptBackups {

// Keeps `contents` (the file as it was read) beside it as "<name>.<kind>-<stamp>.<ext>", owner-only,
// and the three newest copies of that kind. Answers the copy's file name, or nothing when it
// could not be written.
QString backupStoreFile(const QString& path, const QString& kind, const QByteArray& contents);
// The same for a file that can't be decoded ("corrupt"). False when there is no file.
bool backupCorruptStoreFile(const QString& path);
void pruneCorruptBackups(const QString& path, int keep);
void pruneBackups(const QString& path, const QString& kind, int keep);

}  // namespace CorruptBackups
