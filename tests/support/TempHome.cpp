/*
 * Builds a temporary home, points the XDG variables at it and then directs Settings to a file
 * whose folder exists by that time.
 */
#include "support/TempHome.h"

#include "core/Settings.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>

TempHome::TempHome() {
    QDir().mkpath(dataHome());
    QDir().mkpath(runtimeDir());
    ::chmod(QFile::encodeName(runtimeDir()).constData(), 0700);
    QDir().mkpath(dir_.path() + QStringLiteral("/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
    Settings::useFile(settingsFile());
}
