#pragma once

#include "core/Settings.h"

#include <QDir>
#include <QTemporaryDir>

// A private home for one test program: data and settings in a temporary folder.
struct EngineTestHome {
    QTemporaryDir dir;

    EngineTestHome() {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        Settings::useFile(dir.filePath(QStringLiteral("settings.ini")));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};
