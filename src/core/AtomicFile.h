#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// Writes the whole file or nothing: a temporary file beside the target, created with its final
// permissions before it holds any data, flushed to disk, then renamed over the target.
Result<void> writeFileAtomically(const QString& path, const QByteArray& contents, mode_t mode = 0600);
