#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reading a data file that anything may have replaced: only a regular file is read, so a FIFO,
// a device or a folder under the expected name never blocks or floods the reader.
namespace RegularFile {

inline const QString errorDomain = QStringLiteral("Susso.File");
enum ErrorCode { unreadable = 1, notARegularFile = 2, tooLarge = 3 };

// The whole file; nothing when there is no file at all; an error (with one of the codes above
// and a sentence naming the file) when something is there that can't or mustn't be read.
// Follows a symbolic link to a regular file. Never waits on a writer. A file of more than
// `largest` bytes, when given, is not read: what it holds would only cost memory.
Result<std::optional<QByteArray>> read(const QString& path, std::optional<qint64> largest = std::nullopt);

}  // namespace RegularFile
