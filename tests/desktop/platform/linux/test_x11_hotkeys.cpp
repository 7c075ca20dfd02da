/*
 * Checks that combinations grabbed from a running X server reach the registry's handlers as
 * matched down and up events, and that one held by another client is reported. A test builds a
 * Counted, injects keys or switches the layout through a shell script, then compares counters and
 * error texts. The grabber lives in this process, so events must be handled while a script runs.
 * The executable also plays the other program: holder() starts it again with an environment
 * variable that sends main() into its grabbing branch, and the test reads its answer before going
 * on.
 */
#include "app/HotkeyRegistry.h"
#include "core/Settings.h"
#include "platform/linux/X11HotkeyGrabber.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

// Global hotkeys on a real X server, driven with xdotool.
class X11HotkeysTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The registry takes a reference to the grabber, so the grabber must be declared first. The
    // handlers capture this, so a Counted has to stay where it was built.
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

    // Runs a script while this program goes on handling its X events. Answers what went wrong,
    // or nothing when the script ran to a clean end.
    [[nodiscard]] static QString xdotool(const QString& script) {
        QProcess shell;
        shell.start("sh", {"-c", script});
        if (!shell.waitForStarted()) return "Could not start: " + script;
        // qWaitFor handles events between checks, which a plain waitForFinished would not, so key
        // events reach the grabber during the script.
        if (!QTest::qWaitFor([&] { return shell.state() == QProcess::NotRunning; }, 30000)) {
            shell.kill();
            shell.waitForFinished();
            return "Did not finish: " + script;
        }
        // For commands joined by semicolons, sh exits with the status of the last one.
        if (shell.exitCode() != 0) return QString("Exited with %1: %2").arg(shell.exitCode()).arg(script);
        return {};
    }

    // Another program holding `keys`. Unless it follows the keyboard, it never reads its events,
    // so its grab stays on the keycode it took.
    static std::unique_ptr<QProcess> holder(const char* keys, bool follows) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SUSSO_HOLD_HOTKEY", keys);
        if (!follows) env.insert("SUSSO_HOLD_STILL", "1");
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(), {});
        return process;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("Needs an X display: run under scripts/with-desktop");
        Settings::useFile(dir.filePath("settings.ini"));
    }

    // The X server is shared by the whole run: never leave it on another layout.
    void cleanup() {
        QProcess::execute("setxkbmap", {"us"});
        // Runs after every test and data row, failed ones too, so a test that stopped between
        // keydown and keyup leaves no key pressed for the next.
        QProcess::execute("xdotool", {"keyup", "alt", "shift", "space", "q", "p"});
    }

    void aHeldKeyGivesOneDownAndOneUp_data() {
        QTest::addColumn<QString>("locks");
        QTest::addColumn<QString>("hold");
        const QString plain = "xdotool keydown alt+space; sleep 1; xdotool keyup alt+space";
        QTest::newRow("plain") << "" << plain;
        // Lock keys are part of the modifier state that an X grab must match exactly, so the four
        // lock settings, from none to both, are tried separately.
        QTest::newRow("caps lock") << "Caps_Lock" << plain;
        QTest::newRow("num lock") << "Num_Lock" << plain;
        QTest::newRow("both locks") << "Caps_Lock Num_Lock" << plain;
        // Here the space release arrives when Alt is no longer down, and must still count as the
        // end of the hold.
        QTest::newRow("modifier up first") << "" << "xdotool keydown alt+space; sleep 1; xdotool keyup alt; sleep 0.3; xdotool keyup space";
    }
    void aHeldKeyGivesOneDownAndOneUp() {
        QFETCH(QString, locks);
        QFETCH(QString, hold);
        Counted keys;
        QCOMPARE(keys.registry.errorFor("pasteDictate"), QString());
        if (!locks.isEmpty()) QCOMPARE(xdotool("xdotool key " + locks), QString());
        QCOMPARE(xdotool(hold), QString());
        // Lock state belongs to the server and outlasts the test, so a second press turns it off
        // again.
        if (!locks.isEmpty()) QCOMPARE(xdotool("xdotool key " + locks), QString());
        // The up comes last, so once it has been waited for, the downs can be compared at once.
        // Reading with value() adds no entry, so a size of 1 means no other shortcut fired.
        QTRY_COMPARE(keys.ups.value("pasteDictate"), 1);
        QCOMPARE(keys.downs.value("pasteDictate"), 1);
        QCOMPARE(keys.downs.size(), 1);
    }

    void aHoldEndsWhenTheGrabsGo() {
        Counted keys;
        QCOMPARE(xdotool("xdotool keydown alt+space"), QString());
        QTRY_COMPARE(keys.downs.value("pasteDictate"), 1);
        keys.registry.setSuspended(true);
        // Compared without waiting: suspending has to deliver the key-up before it returns, while
        // the key is still down.
        QCOMPARE(keys.ups.value("pasteDictate"), 1);
        keys.registry.setSuspended(false);
        QCOMPARE(xdotool("xdotool keyup alt+space"), QString());
        // The real release comes after the hold ended: no second key-up.
        QCOMPARE(xdotool("xdotool key alt+shift+p"), QString());
        // Serves as a marker: it was sent after the release of Alt+Space, so once it is counted, a
        // stray second key-up would have been counted too.
        QTRY_COMPARE(keys.ups.value("showPanel"), 1);
        QCOMPARE(keys.ups.value("pasteDictate"), 1);
    }

    void aKeyThatMovesWithTheLayoutIsFollowed() {
        Counted keys;
        QVERIFY(!keys.registry.setShortcut("showPanel", QKeyCombination(Qt::AltModifier, Qt::Key_Q)));
        // On a French keyboard Q sits where A is on an American one.
        QCOMPARE(xdotool("setxkbmap fr"), QString());
        // xdotool looks q up in the current layout, so this presses a different keycode from the
        // one first grabbed.
        QCOMPARE(xdotool("xdotool key alt+q"), QString());
        QTRY_COMPARE(keys.ups.value("showPanel"), 1);
        QCOMPARE(xdotool("setxkbmap us"), QString());
        QCOMPARE(xdotool("xdotool key alt+q"), QString());
        QTRY_COMPARE(keys.ups.value("showPanel"), 2);
        QCOMPARE(keys.downs.value("showPanel"), 2);
        keys.registry.resetToDefault("showPanel");
    }

    // The other program keeps the keycode of the American A. The French layout moves Alt+Q onto
    // that keycode, so the registry's new grab fails and the error appears only after the layout
    // change has been handled, hence the retrying compare.
    void aKeyThatMovesOntoACombinationHeldElsewhereIsReported() {
        Counted keys;
        QVERIFY(!keys.registry.setShortcut("showPanel", QKeyCombination(Qt::AltModifier, Qt::Key_Q)));
        // Alt+A on an American keyboard is where Alt+Q goes on a French one.
        auto other = holder("Alt+A", false);
        QVERIFY(other->waitForReadyRead(10000));
        QCOMPARE(other->readLine().trimmed(), QByteArray("grabbed"));
        QCOMPARE(xdotool("setxkbmap fr"), QString());
        QTRY_COMPARE(keys.registry.errorFor("showPanel"), QStringLiteral("Alt+Q is taken by another program"));
        other->kill();
        other->waitForFinished();
        keys.registry.resetToDefault("showPanel");
    }

    void aShortcutHeldElsewhereIsReportedAndTheOthersWork() {
        auto other = holder("Alt+Space", true);
        QVERIFY(other->waitForReadyRead(10000));
        QCOMPARE(other->readLine().trimmed(), QByteArray("grabbed"));

        {
            Counted keys;
            QCOMPARE(keys.registry.errorFor("pasteDictate"), QStringLiteral("Alt+Space is taken by another program"));
            QCOMPARE(keys.registry.errorMap().size(), 1);
            // Alt+Space goes first, so by the time the three later shortcuts are counted, a
            // wrongly delivered pasteDictate would show as well.
            QCOMPARE(xdotool("xdotool key alt+space; xdotool key alt+shift+space; xdotool key alt+shift+p; xdotool key ctrl+alt+space"), QString());
            for (const char* name : {"toggleListen", "showPanel", "rewriteSelection"}) {
                QTRY_COMPARE(keys.ups.value(name), 1);
                QCOMPARE(keys.downs.value(name), 1);
            }
            QCOMPARE(keys.downs.value("pasteDictate"), 0);
        }
        other->kill();
        other->waitForFinished();
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Started by the test as "another program" that holds a combination.
    if (const QString held = qEnvironmentVariable("SUSSO_HOLD_HOTKEY"); !held.isEmpty()) {
        X11HotkeyGrabber grabber;
        const bool grabbed = grabber.grab(0, HotkeyRegistry::parse(held)) == platform::HotkeyGrabber::Outcome::grabbed;
        std::printf(grabbed ? "grabbed\n" : "refused\n");
        // Output to a pipe is buffered, and this process does not exit by itself, so without the
        // flush the waiting test would never see the line.
        std::fflush(stdout);
        // pause() returns after a handled signal, hence the loop. The open X connection keeps the
        // grab until the process is killed.
        if (qEnvironmentVariableIsSet("SUSSO_HOLD_STILL"))
            for (;;) ::pause();
        return app.exec();
    }
    X11HotkeysTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_x11_hotkeys.moc"
