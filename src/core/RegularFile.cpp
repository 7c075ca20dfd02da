/*
 * Reads a whole file into memory after checking that it is a regular one of acceptable size. The
 * checks are made on the open descriptor, not the path, so the file examined is the file read even
 * if the path is replaced meanwhile. A missing file is a success with no value; other problems are
 * errors.
 */
#include "core/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

Result<std::optional<QByteArray>> read(const QString& path, std::optional<qint64> largest) {
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because building the message could change errno.
        const int error = errno;
        if (error == ENOENT) return std::optional<QByteArray>();
        return failure(errorDomain, unreadable,
                       QStringLiteral("“%1” can't be read: %2.").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    // Closes the descriptor on every return from here on.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return failure(errorDomain, notARegularFile, QStringLiteral("“%1” is not an ordinary file.").arg(path));
    // A file of exactly the largest size is still read. The message rounds down to whole
    // megabytes: 5767168 bytes is shown as 5 MB.
    if (largest && st.st_size > *largest)
        return failure(errorDomain, tooLarge,
                       QStringLiteral("“%1” is %2 MB, far larger than it can be.").arg(path).arg(st.st_size / (1024 * 1024)));

    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            return failure(errorDomain, unreadable,
                           QStringLiteral("“%1” can't be read: %2.").arg(path, QString::fromLocal8Bit(std::strerror(error))));
        }
        bytes.append(buffer, n);
        // The size checked above may be out of date if the file is still being written, so the
        // limit is applied again to what was read.
        if (largest && bytes.size() > *largest)
            return failure(errorDomain, tooLarge, QStringLiteral("“%1” grew larger than it can be.").arg(path));
    }
    return std::optional<QByteArray>(std::move(bytes));
}

}  // namespace RegularFile
