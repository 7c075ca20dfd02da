/*
 * Drives global hotkeys through a real X server and counts the down and up events that come back
 * through the registry. The scripts run by xdotool() end with a short settling wait, so the tests
 * compare counters directly afterwards instead of retrying. For the case of a combination already
 * taken, the test starts this same executable with an environment variable set, and main() then
 * grabs that combination and stays alive instead of running tests.
 */
#include "app/services/HotkeyRegistry.h"
#include "core/Settings.h"
#include "platform/linux/X11HotkeyGrabber.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Global hotkeys on a real X server, driven with xdotool.
class TestX11Hotkeys : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Members are built in order: the registry needs the grabber to exist, and the handlers are
    // registered before start() so that no early event goes uncounted.
    struct Counted {
        X11HotkeyGrabber grabber;
        HotkeyRegistry registry{grabber};
        QMap<QString, int> downs, ups;
        Counted() {
            for (const QString& name : registry.names()) {
                registry.onKeyDown(name, [this, name] { ++downs[name]; });
                registry.onKeyUp(name, [this, name] { ++ups[name]; });
            }
            registry.start();
        }
    };

    // Waits in 10 ms steps that handle events, so the grabber in this process keeps receiving
    // keys. A failed check in here is recorded but returns only from this helper, and the calling
    // test carries on.
    static void xdotool(const QString& script) {
        QProcess shell;
        shell.start("sh", {"-c", script});
        QVERIFY(shell.waitForStarted());
        while (shell.state() != QProcess::NotRunning) QTest::qWait(10);
        QCOMPARE(shell.exitCode(), 0);
        // Key events may still be on their way when the script ends, and this gives them time to
        // be handled before the caller compares.
        QTest::qWait(150);
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("Needs an X display: run under scripts/with-desktop");
        Settings::useFile(dir.filePath("settings.ini"));
    }

    void aHeldKeyGivesOneDownAndOneUp_data() {
        QTest::addColumn<QString>("locks");
        QTest::addColumn<QString>("hold");
        // One second is long enough for the server's key repeat to start, so a repeat passed on as
        // a fresh press would push the down count above 1.
        const QString plain = "xdotool keydown alt+space; sleep 1; xdotool keyup alt+space";
        QTest::newRow("plain") << "" << plain;
        QTest::newRow("caps lock") << "Caps_Lock" << plain;
        QTest::newRow("num lock") << "Num_Lock" << plain;
        QTest::newRow("both locks") << "Caps_Lock Num_Lock" << plain;
        QTest::newRow("modifier up first") << "" << "xdotool keydown alt+space; sleep 1; xdotool keyup alt; sleep 0.3; xdotool keyup space";
    }
    void aHeldKeyGivesOneDownAndOneUp() {
        QFETCH(QString, locks);
        QFETCH(QString, hold);
        Counted keys;
        QCOMPARE(keys.registry.errorFor("pasteDictate"), QString());
        if (!locks.isEmpty()) xdotool("xdotool key " + locks);
        xdotool(hold);
        // Pressing the same lock keys again switches them off, so the next row starts from a clear
        // state.
        if (!locks.isEmpty()) xdotool("xdotool key " + locks);
        QCOMPARE(keys.downs.value("pasteDictate"), 1);
        QCOMPARE(keys.ups.value("pasteDictate"), 1);
        QCOMPARE(keys.downs.size(), 1);
    }

    void aKeyThatMovesWithTheLayoutIsFollowed() {
        Counted keys;
        QVERIFY(!keys.registry.setShortcut("showPanel", QKeyCombination(Qt::AltModifier, Qt::Key_Q)));
        // On a French keyboard Q sits where A is on an American one.
        xdotool("setxkbmap fr");
        xdotool("xdotool key alt+q");
        xdotool("setxkbmap us");
        xdotool("xdotool key alt+q");
        // One press under each layout makes 2. A grab left on the old keycode would miss the
        // French press and give 1.
        QCOMPARE(keys.downs.value("showPanel"), 2);
        QCOMPARE(keys.ups.value("showPanel"), 2);
        keys.registry.resetToDefault("showPanel");
    }

    void aShortcutHeldElsewhereIsReportedAndTheOthersWork() {
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SUSSO_HOLD_HOTKEY", "Alt+Space");
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("grabbed"));

        {
            Counted keys;
            QCOMPARE(keys.registry.errorFor("pasteDictate"), QStringLiteral("Alt+Space is taken by another program"));
            QCOMPARE(keys.registry.errorMap().size(), 1);
            // Alt+Space is pressed as well, although the other program holds it: its down count
            // must stay 0 while the three free combinations reach 1.
            xdotool("xdotool key alt+shift+space; xdotool key alt+shift+p; xdotool key ctrl+alt+space; xdotool key alt+space");
            for (const char* name : {"toggleListen", "showPanel", "rewriteSelection"}) {
                QCOMPARE(keys.downs.value(name), 1);
                QCOMPARE(keys.ups.value(name), 1);
            }
            QCOMPARE(keys.downs.value("pasteDictate"), 0);
        }
        // The other program runs an event loop with no end of its own, so it is killed, then
        // waited for so that the QProcess is not destroyed while running.
        holder.kill();
        holder.waitForFinished();
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Started by the test as "another program" that holds a combination.
    if (const QString held = qEnvironmentVariable("SUSSO_HOLD_HOTKEY"); !held.isEmpty()) {
        X11HotkeyGrabber grabber;
        const bool grabbed = grabber.grab(0, HotkeyRegistry::parse(held)) == platform::HotkeyGrabber::Outcome::grabbed;
        std::printf(grabbed ? "grabbed\n" : "refused\n");
        // The test blocks on this line through a pipe, so it must leave the buffer before the
        // event loop starts.
        std::fflush(stdout);
        return app.exec();
    }
    TestX11Hotkeys test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_X11Hotkeys.moc"
