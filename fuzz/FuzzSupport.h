#pragma once

// What the fuzz targets share: a scratch file for parsers that read from a path, and a check
// that stops the run with a message when a parser breaks one of its promises.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace fuzz {

// A file of this process that each input is written to, in a private folder removed at exit.
inline QString scratchFile(const char* name) {
    static char folder[4096] = {};
    if (!folder[0]) {
        const QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/susso-fuzz-XXXXXX";
        if (size_t(pattern.size()) >= sizeof folder) std::abort();
        std::memcpy(folder, pattern.constData(), size_t(pattern.size()) + 1);
        if (!mkdtemp(folder)) std::abort();
        std::atexit([] { QDir(QString::fromLocal8Bit(folder)).removeRecursively(); });
    }
    return QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name);
}

inline QString writeScratch(const char* name, const uint8_t* data, size_t size) {
    const QString path = scratchFile(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// A broken promise: the message names it, and the abort makes libFuzzer keep the input.
#define FUZZ_CHECK(condition, what)                                                        \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "broken promise: %s (%s)\n", what, #condition);          \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

}  // namespace fuzz
