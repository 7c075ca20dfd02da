// The running app's command socket against a crowd of connections larger than the app's file
// limit, and a later start that gets no answer from a first one that is stopped.
#include "support/DesktopDriver.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

using DesktopDriver::waitUntil;

namespace {

struct Outcome {
    int exitCode = -1;
    QString errors;
};

Outcome runSusso(const QProcessEnvironment& env, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SUSSO_BINARY), args);
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

int openFiles(qint64 pid) {
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

}  // namespace

class CommandSocketTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        if (!DesktopDriver::harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
        if (QStandardPaths::findExecutable("prlimit").isEmpty()) QSKIP("prlimit is needed");
    }

    void takesCommandsAgainAfterMoreConnectionsThanItsFileLimit() {
        SussoProcess susso(dir.path());
        QVERIFY2(susso.launch({{"showCompanion", false}}), qPrintable(susso.log()));
        const qint64 pid = susso.process().processId();
        const int limit = openFiles(pid) + 8;
        QVERIFY(DesktopDriver::run("prlimit", {QStringLiteral("--pid=%1").arg(pid), QStringLiteral("--nofile=%1:%1").arg(limit)}));

        const QString socketPath = susso.environment().value("XDG_RUNTIME_DIR") + "/susso/instance.sock";
        std::vector<std::unique_ptr<QLocalSocket>> crowd;
        for (int i = 0; i < limit + 8; ++i) {
            crowd.push_back(std::make_unique<QLocalSocket>());
            crowd.back()->connectToServer(socketPath);
        }
        // Every file the app may open is taken, and more senders wait.
        QVERIFY2(waitUntil([&] { return openFiles(pid) >= limit; }, 20'000), qPrintable(QString::number(openFiles(pid))));
        QVERIFY2(susso.waitForLog("Couldn't take a command connection", 20'000), qPrintable(susso.log()));
        crowd.clear();

        Outcome outcome = runSusso(susso.environment(), {"toggle", "showPanel"});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors + "\n" + susso.log()));

        // A second start while the first is stopped hears nothing back, says so, and fails.
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        outcome = runSusso(susso.environment(), {});
        ::kill(pid_t(pid), SIGCONT);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.errors.contains("Susso is already running but didn't answer; it may be starting or stuck."),
                 qPrintable(outcome.errors));
        // Resumed, it takes the second start's request late and carries on.
        outcome = runSusso(susso.environment(), {"toggle", "showPanel"});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors + "\n" + susso.log()));
        QCOMPARE(susso.terminate(), 0);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CommandSocketTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_command_socket.moc"
