#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs one of the desktop's helper programs (wl-copy, wl-paste, wtype, swaymsg) to its end,
// with a time limit. Blocks the calling thread.
struct HelperRun {
    bool finished = false;  // started, and exited by itself within the time limit
    int exitCode = -1;
    QByteArray output;
    bool ok() const { return finished && exitCode == 0; }
};

HelperRun runHelper(const QString& program, const QStringList& args, const QByteArray& input = {},
                    int timeoutMs = 2000);
