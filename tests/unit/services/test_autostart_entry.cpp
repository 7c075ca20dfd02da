// Launching at login: the autostart entry is written whole with this program's Exec, and
// removed again; a folder that can't be made is reported, not ignored.
#include "services/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The temporary folder lives as long as the test object and is shared by the tests, so each one
// works in a subfolder of its own.
class AutostartEntryTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void onWritesTheEntryAndOffRemovesIt() {
        const QString folder = dir.path() + "/config/autostart";  // not there yet
        AutostartEntry item(folder, "/opt/susso/bin/susso");
        QVERIFY(!item.isEnabled());
        QVERIFY(item.setEnabled(false));  // nothing to remove is fine

        // Must create both missing levels, config and autostart, before it can write the entry.
        QVERIFY(item.setEnabled(true));
        QCOMPARE(item.filePath(), folder + "/com.orvane.susso.desktop");
        QVERIFY(item.isEnabled());
        QFile file(item.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.first(), QString("[Desktop Entry]"));
        // Whole lines are compared, so Exec must be exactly the plain path, with no quotes around
        // it.
        for (const char* line : {"Type=Application", "Name=Susso", "Exec=/opt/susso/bin/susso", "Icon=com.orvane.susso"})
            QVERIFY2(lines.contains(line), qPrintable(line));
        // QDir::Hidden lists dot files as well, so a temporary file left behind by the write would
        // show up here.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"com.orvane.susso.desktop"});

        QVERIFY(item.setEnabled(false));
        QVERIFY(!QFile::exists(item.filePath()));
        QVERIFY(!item.isEnabled());
    }

    void anEntryTheDesktopHidIsOff() {
        const QString folder = dir.path() + "/hidden";
        AutostartEntry item(folder, "/usr/bin/susso");
        QVERIFY(item.setEnabled(true));
        QFile file(item.filePath());
        QVERIFY(file.open(QIODevice::Append));
        // The file still exists, so isEnabled() has to read it: in the desktop entry format
        // Hidden=true means the entry counts as deleted.
        file.write("Hidden=true\n");
        file.close();
        QVERIFY(!item.isEnabled());
    }

    void aFolderThatCannotBeMadeIsAnError() {
        // A plain file where a parent folder should be makes creating the folder fail even for
        // root, which permission bits would not.
        QFile blocker(dir.path() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AutostartEntry item(dir.path() + "/blocked/autostart", "/usr/bin/susso");
        const Result<void> done = item.setEnabled(true);
        QVERIFY(!done);
        QVERIFY(!done.error().message.isEmpty());
        QVERIFY(!item.isEnabled());
    }

    void execQuotesOnlyWhatNeedsIt_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain path") << "/usr/bin/susso" << "/usr/bin/susso";
        QTest::newRow("space") << "/home/ann/My Apps/susso" << "\"/home/ann/My Apps/susso\"";
        // A single % starts a field code in Exec, so it is doubled; that alone calls for no
        // quotes.
        QTest::newRow("percent is doubled") << "/opt/100%/susso" << "/opt/100%%/susso";
        // Two layers of escaping apply. Quoting puts one backslash before $ and ", then the
        // entry's string rules double that backslash, so $ ends up as \\$ in the file.
        QTest::newRow("dollar and quote escaped") << "/opt/a$b\"c/susso" << "\"/opt/a\\\\$b\\\\\"c/susso\"";
        // By the same two layers one backslash becomes two, then four.
        QTest::newRow("backslash becomes four") << "/opt/a\\b/susso" << "\"/opt/a\\\\\\\\b/susso\"";
    }
    void execQuotesOnlyWhatNeedsIt() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(AutostartEntry::execArgument(program), exec);
    }
};

QTEST_GUILESS_MAIN(AutostartEntryTest)
#include "test_autostart_entry.moc"
