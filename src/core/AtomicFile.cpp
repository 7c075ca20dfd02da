/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target.
 * Until the rename the target is untouched, so each failure before it only has to remove the
 * temporary file.
 */
#include "core/AtomicFile.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads errno, so it must be called before anything that could change it; callers build the error
// first and clean up after.
Result<void> ioFailure(const QString& path, const char* what) {
    return failure(QStringLiteral("Susso"), errno,
                   QStringLiteral("Couldn't %1 %2: %3.")
                       .arg(QString::fromUtf8(what), path, QString::fromLocal8Bit(std::strerror(errno))));
}
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& contents, mode_t mode) {
    const QByteArray target = QFile::encodeName(path);
    // mkstemp overwrites the six X's in place, hence the writable copy.
    QByteArray temp = target + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());  // created 0600 by mkstemp
    if (fd < 0) return ioFailure(path, "create a temporary file for");
    auto cleanup = [&] { ::close(fd); ::unlink(temp.constData()); };
    // Unlike a mode given to open(), this one is not narrowed by the umask.
    if (::fchmod(fd, mode) != 0) { auto r = ioFailure(path, "set the permissions of"); cleanup(); return r; }
    qsizetype written = 0;
    while (written < contents.size()) {
        // A write may take only part of the data; the loop continues from what was accepted.
        const ssize_t n = ::write(fd, contents.constData() + written, size_t(contents.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { auto r = ioFailure(path, "write"); cleanup(); return r; }
        written += n;
    }
    if (::fsync(fd) != 0) { auto r = ioFailure(path, "flush"); cleanup(); return r; }
    ::close(fd);
    if (::rename(temp.constData(), target.constData()) != 0) {
        auto r = ioFailure(path, "replace");
        ::unlink(temp.constData());
        return r;
    }
    return {};
}
