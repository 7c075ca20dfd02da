#pragma once

#include <QString>
#include <QTemporaryDir>

// A private home for one test: XDG data, config and runtime folders inside a temporary
// directory, and the settings file pointed there. Restores nothing; each test program makes
// one before it touches storage or settings.
class TempHome {
public:
    TempHome();
    QString path() const { return dir_.path(); }
    QString dataHome() const { return dir_.path() + QStringLiteral("/data"); }
    QString runtimeDir() const { return dir_.path() + QStringLiteral("/runtime"); }
    QString settingsFile() const { return dir_.path() + QStringLiteral("/config/susso.conf"); }

private:
    QTemporaryDir dir_;
};
