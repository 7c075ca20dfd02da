#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// Runs one of the desktop's helper programs (wl-copy, wl-paste, wtype, swaymsg) to its end,
// with a time limit.
struct HelperRun {
    bool finished = false;  // started, and exited by itself within the time limit
    int exitCode = -1;
    QByteArray output;
    bool ok() const { return finished && exitCode == 0; }
};

// Blocks the calling thread: for worker threads.
HelperRun runHelper(const QString& program, const QStringList& args, const QByteArray& input = {},
                    int timeoutMs = 2000);

// The same run, awaited: the calling thread's event loop goes on meanwhile.
QCoro::Task<HelperRun> runHelperAwaited(QString program, QStringList args, QByteArray input = {}, int timeoutMs = 2000);
