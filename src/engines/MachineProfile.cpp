/*
 * Reads the processor name, memory and processor count from Linux once, and derives from them
 * which engine to recommend and a one-line summary.
 */
#include "engines/MachineProfile.h"

#include "engines/SystemRecognizer.h"
#include "platform/SpeechRecognizer.h"

#include <QFile>
#include <cmath>
#include <unistd.h>

namespace {
const QString unknownChip = QStringLiteral("Unknown processor");
}

QString MachineProfile::chipFromCpuInfo(const QByteArray& cpuinfo) {
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const int colon = line.indexOf(':');
        // Only the first colon splits the line, so a name may contain others. An empty name is
        // passed over and the search goes on with the next processor's entry.
        if (colon < 0 || line.left(colon).trimmed() != "model name") continue;
        const QString name = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        if (!name.isEmpty()) return name;
    }
    return unknownChip;
}

const MachineProfile& MachineProfile::current() {
    // Built on the first call, which C++ makes thread-safe; later changes, such as processors
    // going offline, aren't noticed.
    static const MachineProfile profile = [] {
        MachineProfile p;
        QFile file(QStringLiteral("/proc/cpuinfo"));
        p.chip = file.open(QIODevice::ReadOnly) ? chipFromCpuInfo(file.readAll()) : unknownChip;
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // sysconf answers -1 on failure, which would turn into a huge unsigned number; 0 stands
        // for unknown memory.
        p.memoryBytes = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
        p.hasSystemSpeech = SystemRecognizer::isBound();
        const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
        p.cores = online > 0 ? unsigned(online) : 1;
        return p;
    }();
    return profile;
}

bool MachineProfile::isHighEndChip() const {
    const QString lower = chip.toLower();
    return lower.contains(QStringLiteral(" pro")) || lower.contains(QStringLiteral(" max")) ||
           lower.contains(QStringLiteral(" ultra"));
}

long long MachineProfile::roundedGigabytes() const {
    // Rounding matters at the threshold of 24: 23.5 GiB counts as 24, 23.4 as 23.
    return std::llround(double(memoryBytes) / double(1ull << 30));
}

TranscriptionEngineKind MachineProfile::recommendedEngine() const {
    // Checked first, so two processors with 64 GiB still get the small model.
    if (cores < largeModelCores) return TranscriptionEngineKind::whisperLocal;
    if (isHighEndChip()) return TranscriptionEngineKind::whisperLarge;
    if (roundedGigabytes() >= 24) return TranscriptionEngineKind::whisperLarge;
    return TranscriptionEngineKind::whisperLocal;
}

QString MachineProfile::summary() const {
    return chip + QStringLiteral(" \u00B7 ") + QString::number(roundedGigabytes()) + QStringLiteral(" GB");
}
