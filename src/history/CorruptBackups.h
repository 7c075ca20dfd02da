#pragma once

#include <QString>

// For any JSON store whose file can't be decoded: keep a copy beside it, named like
// "history.corrupt-1765000000.json", so the user's data can still be recovered by hand.
namespace CorruptBackups {

// Copies the file aside (it stays where it is) and keeps the three newest backups.
// False when there is no file.
bool backupCorruptStoreFile(const QString& path);
void pruneCorruptBackups(const QString& path, int keep);

}  // namespace CorruptBackups
