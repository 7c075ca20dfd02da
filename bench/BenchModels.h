#pragma once

#include "support/engines/AudioFixtures.h"
#include "support/engines/WhisperModelWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// What the benchmarks share: a cache folder outside the repository, the scripted model with
// small.en's real dimensions (about 488 MB, generated once), and tone files of a given length.
namespace BenchModels {

inline QString cacheDir() {
    QString base = qEnvironmentVariable("SUSSO_CACHE_DIR");
    if (base.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
        base = (xdg.isEmpty() ? QDir::homePath() + "/.cache" : xdg) + "/susso";
    }
    const QString dir = base + "/bench";
    QDir().mkpath(dir);
    return dir;
}

inline const QString& smallEnModelPath() {
    static const QString path = [] {
        const QString p = cacheDir() + "/scripted-small-en-dims.bin";
        if (!QFileInfo::exists(p)) {
            const QString partial = p + ".part";
            if (!WhisperModelWriter::write(partial, WhisperModelWriter::smallEnDims(), {" The", " scripted", " model", " answers", "."}))
                qFatal("couldn't write the scripted model");
            QFile::rename(partial, p);
        }
        return p;
    }();
    return path;
}

inline QString tonePath(int seconds) {
    const QString path = cacheDir() + QStringLiteral("/tone-%1s.wav").arg(seconds);
    if (!QFileInfo::exists(path)) AudioFixtures::writeWav(path, 16000, 1, AudioFixtures::tone(seconds, 16000, 1, 220));
    return path;
}

}  // namespace BenchModels
