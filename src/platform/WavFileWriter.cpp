/*
 * Records mono 16-bit samples into a WAV file, and reads back or silences parts of such files by
 * path. One descriptor and a frame count are the writer's state: open() writes a header with zero
 * sizes, append() adds samples behind it, truncate() cuts back, and finish() derives the sizes
 * from the count, so the count has to match what is in the file. The static functions open the
 * file themselves and take its length from its size on disk, not from the header, whose sizes stay
 * zero until finish().
 */
#include "platform/WavFileWriter.h"

#include <QFile>
#include <algorithm>
#include <vector>

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace platform {

namespace {

// 12 bytes of RIFF/WAVE, 24 of format chunk and 8 of data chunk head; sample i therefore starts at
// byte 44 + 2 * i.
constexpr int headerSize = 44;

void put16(unsigned char* at, std::uint16_t v) {
    at[0] = v & 0xff;
    at[1] = v >> 8;
}
// WAV numbers are little-endian: 16000 (0x3E80) is stored as 80 3E 00 00.
void put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = (v >> (8 * i)) & 0xff;
}

// write() may take only part of a block, so this goes on from where it stopped. After false, errno
// is that of the failed write, and earlier parts may already be in the file.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

WavFileWriter::~WavFileWriter() { finish(); }

Result<void> WavFileWriter::open(const QString& path, int sampleRate) {
    // A recording still open gets its sizes and is closed before its descriptor is replaced.
    finish();
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so O_TRUNC
    // cannot empty the link's target. O_CLOEXEC keeps the descriptor out of programs started
    // meanwhile.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return failure(QStringLiteral("Susso"), errno,
                       QCoreApplication::translate("WavFileWriter", "The recording file could not be created: %1.").arg(QString::fromLocal8Bit(std::strerror(errno))));
    // An existing file keeps its mode through O_TRUNC: tighten it before any audio goes in.
    ::fchmod(fd, 0600);
    unsigned char header[headerSize] = {};
    std::memcpy(header, "RIFF", 4);
    put32(header + 4, 0);  // filled in by finish()
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1);  // integer PCM
    put16(header + 22, 1);  // mono
    put32(header + 24, std::uint32_t(sampleRate));
    // Bytes per second: at 16000 Hz, two bytes a sample make 32000.
    put32(header + 28, std::uint32_t(sampleRate) * 2);
    put16(header + 32, 2);
    put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, 0);  // filled in by finish()
    if (!writeAll(fd, header, headerSize)) {
        // Kept now, since the calls below may overwrite errno.
        const int error = errno;
        // A full disk (or a file size limit): what was made holds no recording, so it goes,
        // unless something else has taken its name meanwhile.
        struct stat made {}, named {};
        if (::fstat(fd, &made) == 0 && ::lstat(native.constData(), &named) == 0 && made.st_dev == named.st_dev &&
            made.st_ino == named.st_ino)
            ::unlink(native.constData());
        ::close(fd);
        return failure(QStringLiteral("Susso"), error,
                       QCoreApplication::translate("WavFileWriter", "The recording file could not be written: %1.").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    // Set only once the header is in, so after a failed open() the writer counts as closed.
    fd_ = fd;
    frames_ = 0;
    return {};
}

bool WavFileWriter::append(const std::int16_t* samples, std::size_t count) {
    // An empty block writes nothing and just answers whether a file is open.
    if (fd_ < 0 || count == 0) return fd_ >= 0;
    static_assert(std::endian::native == std::endian::little, "samples are written as they are in memory");
    if (!writeAll(fd_, samples, count * sizeof(std::int16_t))) {
        // Part of the block may be in: cut back to whole frames, so the header can match.
        const off_t end = headerSize + off_t(frames_) * 2;
        // ftruncate() leaves the write position where it was; without the seek the next block
        // would land behind a gap of zeros.
        if (::ftruncate(fd_, end) == 0) ::lseek(fd_, end, SEEK_SET);
        return false;
    }
    frames_ += std::int64_t(count);
    return true;
}

void WavFileWriter::truncate(std::int64_t frames) {
    // This can only shorten: a count at or past the current one changes nothing.
    if (fd_ < 0 || frames < 0 || frames >= frames_) return;
    const off_t end = headerSize + off_t(frames) * 2;
    if (::ftruncate(fd_, end) == 0 && ::lseek(fd_, end, SEEK_SET) == end) frames_ = frames;
}

void WavFileWriter::finish() {
    if (fd_ < 0) return;
    const std::uint32_t dataBytes = std::uint32_t(frames_ * 2);
    unsigned char size[4];
    // The RIFF size leaves out the first 8 of the 44 header bytes. With 16000 frames the data size
    // is 32000 and this one 32036.
    put32(size, 36 + dataBytes);
    ::pwrite(fd_, size, 4, 4);
    put32(size, dataBytes);
    ::pwrite(fd_, size, 4, 40);
    ::close(fd_);
    // Makes a second call, such as the destructor's, do nothing. The frame count stays, so
    // frames() still answers after closing.
    fd_ = -1;
}

bool WavFileWriter::silenceStart(const QString& path, std::int64_t frames) {
    if (frames <= 0) return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat file {};
    bool written = ::fstat(fd, &file) == 0;
    const std::int64_t held = written ? std::max<std::int64_t>(0, (std::int64_t(file.st_size) - headerSize) / 2) : 0;
    // Bounded by what the file holds, so the write below never makes it longer.
    const std::vector<char> zeros(std::size_t(std::min(frames, held)) * 2, 0);
    if (written && !zeros.empty()) written = ::pwrite(fd, zeros.data(), zeros.size(), headerSize) == ssize_t(zeros.size());
    ::close(fd);
    return written;
}

std::optional<std::vector<std::int16_t>> WavFileWriter::readFrames(const QString& path, std::int64_t from, std::int64_t count) {
    if (from < 0 || count < 0) return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    const std::int64_t held = std::max<std::int64_t>(0, (std::int64_t(file.st_size) - headerSize) / 2);
    // With 1000 frames held, asking for 500 from frame 900 gives 100; from frame 1200 the
    // difference is negative and gives none.
    std::vector<std::int16_t> samples(std::size_t(std::clamp<std::int64_t>(held - from, 0, count)), 0);
    std::size_t got = 0;  // bytes
    const std::size_t wanted = samples.size() * 2;
    bool failed = false;
    while (got < wanted) {
        const ssize_t n = ::pread(fd, reinterpret_cast<char*>(samples.data()) + got, wanted - got, off_t(headerSize + from * 2 + std::int64_t(got)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        // Zero means the file ended earlier than its size said; what was read until then is still
        // returned.
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    if (failed) return std::nullopt;
    samples.resize(got / 2);
    return samples;
}

}  // namespace platform
