/*
 * Runs a helper program with optional input and collects its exit code and standard output, either
 * blocking or as a coroutine. Both forms take the same steps, and a program that does not start or
 * overruns gives a default HelperRun, whose ok() is false. The time limit applies to starting and
 * to finishing separately, so a run can take nearly twice as long.
 */
#include "platform/linux/HelperProgram.h"

#include <QCoroProcess>
#include <QProcess>

namespace {

void prepare(QProcess& process) {
    // wl-copy leaves a child behind that serves the clipboard: it must not hold our pipes.
    process.setStandardErrorFile(QProcess::nullDevice());
}

HelperRun ended(QProcess& process) {
    HelperRun run;
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}

}  // namespace

HelperRun runHelper(const QString& program, const QStringList& args, const QByteArray& input, int timeoutMs) {
    QProcess process;
    prepare(process);
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs)) return {};
    if (!input.isEmpty()) process.write(input);
    // Helpers that read standard input to its end would otherwise wait until the time limit, even
    // with no input to send.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return ended(process);
}

// The parameters are taken by value because the coroutine still uses them after suspending, when
// the caller's own may be gone.
QCoro::Task<HelperRun> runHelperAwaited(QString program, QStringList args, QByteArray input, int timeoutMs) {
    QProcess process;
    prepare(process);
    auto starting = qCoro(process).start(program, args, QIODevice::ReadWrite, std::chrono::milliseconds(timeoutMs));
    const bool started = co_await std::move(starting);
    if (!started) co_return HelperRun{};
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    auto finishing = qCoro(process).waitForFinished(timeoutMs);
    const bool finished = co_await std::move(finishing);
    if (!finished) {
        // The process object is local, so the killed program gets up to a second to end before it
        // is destroyed.
        process.kill();
        auto killed = qCoro(process).waitForFinished(1000);
        co_await std::move(killed);
        co_return HelperRun{};
    }
    co_return ended(process);
}
