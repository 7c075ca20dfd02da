/*
 * Gives memory back to the system in two steps: free heap is trimmed where glibc is in use, then
 * the kernel is asked to page out the mappings of the shader compiler libraries. Those mappings
 * are found afresh in /proc/self/maps on each call, since libraries can be loaded at any time.
 */
#include "platform/linux/IdleMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/mman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifndef MADV_PAGEOUT
// For C library headers that lack the name. A kernel that does not know the advice refuses the
// call and nothing changes.
#define MADV_PAGEOUT 21
#endif

namespace IdleMemory {

namespace {

// Compares the start of the file name only, so any version suffix matches and directory names do
// not count.
bool isCompiler(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray file = path.mid(slash + 1);
    return file.startsWith("libLLVM") || file.startsWith("libQt6ShaderTools");
}

struct Range {
    quintptr begin = 0, end = 0;
};

// The read-only and executable mappings of the compiler libraries (written pages are the
// process's own and stay).
QList<Range> compilerMappings() {
    QList<Range> ranges;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return ranges;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The path is the sixth field; anonymous mappings have none and drop out here.
        if (fields.size() < 6 || fields[1].contains('w') || !isCompiler(fields[5])) continue;
        const QList<QByteArray> bounds = fields[0].split('-');
        if (bounds.size() != 2) continue;
        ranges << Range{bounds[0].toULongLong(nullptr, 16), bounds[1].toULongLong(nullptr, 16)};
    }
    return ranges;
}

long residentKiB(const QList<Range>& ranges) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return 0;
    long total = 0;
    bool counting = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        if (dash > 0 && dash < 17 && !line.contains(':')) {
            const quintptr begin = line.left(dash).toULongLong(nullptr, 16);
            counting = std::any_of(ranges.begin(), ranges.end(), [&](const Range& r) { return r.begin == begin; });
        } else if (counting && line.startsWith("Rss:")) {
            total += line.mid(4).trimmed().split(' ').first().toLong();
        }
    }
    return total;
}

}  // namespace

Released release() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const QList<Range> ranges = compilerMappings();
    const long before = residentKiB(ranges);
    // The mappings stay valid: a page touched later is brought back in by the kernel, at the cost
    // of a delay.
    for (const Range& r : ranges) madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_PAGEOUT);
    return {before - residentKiB(ranges)};
}

}  // namespace IdleMemory
