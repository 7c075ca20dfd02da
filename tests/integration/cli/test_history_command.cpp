// `susso history` over what may be found under the history's name: it never waits on a FIFO,
// prints the readable entries of a damaged file, and shows what was saved beside a file that
// could not be opened.
#include "history/HistoryEntry.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {

// Runs the built program as a child process over a history folder the test prepares, and compares
// its exit code and what it writes to standard output and standard error. The row's `setup` word
// picks what lies in the folder: init() empties it, the test then puts a FIFO, a history file or a
// pending file there, and history() starts the program last. The fields start out as a run that
// did not finish, so a run cut off at the time limit carries no output and the exit code -1.
struct Run {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

Run history(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(SUSSO_BINARY), QStringList{"history"} + args);
    Run run;
    run.finished = process.waitForFinished(10'000);
    // After 10 s the child counts as stuck. It is killed and then waited for, so the QProcess is
    // not destroyed while its child still runs.
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

HistoryEntry entry(const QString& text) { return HistoryEntry::make(text, 1, 1, HistoryEntry::Source::dictate, std::nullopt); }

}  // namespace

class HistoryCommandTest : public QObject {
    Q_OBJECT
    TempHome home;
    QString folder;

private slots:
    void init() {
        folder = home.dataHome() + "/Susso";
        // A FIFO or file left by the row before would make mkfifo() fail, since that call refuses
        // a name already taken.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
    }

    void readsWhatIsThere_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("a FIFO") << "fifo" << 1 << "" << "is not an ordinary file.";
        QTest::newRow("one damaged entry") << "damaged" << 0 << "first\n\nsecond\n" << "1 of the entries in";
        QTest::newRow("saved beside an unreadable file") << "pending+fifo" << 1 << "kept aside\n" << "is not an ordinary file.";
        QTest::newRow("saved beside, not yet merged") << "pending+file" << 0 << "kept aside\n\nfirst\n" << "";
    }
    void readsWhatIsThere() {
        QFETCH(QString, setup);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString path = folder + "/history.json";
        // For `pending+fifo` this line and the next both apply: the FIFO takes the history's own
        // name and the saved entry lies beside it. Nobody writes to the FIFO, so a plain blocking
        // open would hang.
        if (setup.contains("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (setup.contains("pending")) QVERIFY(write(folder + "/history.pending.json", HistoryJson::encode(QList<HistoryEntry>{entry("kept aside")})));
        if (setup == "pending+file") QVERIFY(write(path, HistoryJson::encode(QList<HistoryEntry>{entry("first")})));
        if (setup == "damaged") {
            QByteArray bytes = HistoryJson::encode(QList<HistoryEntry>{entry("first"), entry("second")});
            // Byte 1 lies just behind the array's opening bracket, so the bad object comes first
            // and both good entries after it must still be read.
            bytes.insert(1, "{\"id\":7},");
            QVERIFY(write(path, bytes));
        }
        const Run run = history({});
        QVERIFY2(run.finished, "the command is waiting on something");
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        // contains() is true for an empty string whatever was printed, so a row that expects no
        // message compares exactly.
        if (err.isEmpty()) QCOMPARE(run.err, QString());
        else QVERIFY2(run.err.contains(err), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(HistoryCommandTest)
#include "test_history_command.moc"
