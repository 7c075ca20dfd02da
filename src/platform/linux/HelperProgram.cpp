#include "platform/linux/HelperProgram.h"

#include <QProcess>

HelperRun runHelper(const QString& program, const QStringList& args, const QByteArray& input, int timeoutMs) {
    HelperRun run;
    QProcess process;
    // wl-copy leaves a child behind that serves the clipboard: it must not hold our pipes.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs)) return run;
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}
