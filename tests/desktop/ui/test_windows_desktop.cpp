// The settings and history windows of the real app on the harness desktop, opened from the
// tray menu and driven with the keyboard through XTEST: a key typed into its field lands in
// the keyring and nowhere else, a new dictation hotkey is recorded by pressing it, launch at
// login writes and removes the autostart entry, a program's rule is stored, and the history
// search narrows the list.
#include "history/HistoryEntry.h"
#include "platform/linux/X11HotkeyGrabber.h"
#include "support/DesktopDriver.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace DesktopDriver;

namespace {

const QString typedKey = QStringLiteral("sk-typed-through-xtest-7731");

std::optional<QString> keyringLookUp(const QString& account) {
    return run("secret-tool", {"lookup", "service", "com.orvane.susso", "account", account});
}

// The app's log so far: waiting for a line that never comes reads what has arrived.
QString logNow(SussoProcess& app) {
    app.waitForLog(QStringLiteral("\x01"), 0);
    return app.log();
}

// The control that has the keyboard in `window`, as the app's log last named it.
QString focusIn(SussoProcess& app, const QString& window) {
    const QString mark = window + QStringLiteral(" window: focus on ");
    const QString log = logNow(app);
    const qsizetype at = log.lastIndexOf(mark);
    if (at < 0) return {};
    const qsizetype start = at + mark.size();
    return log.mid(start, log.indexOf(u'\n', start) - start).trimmed();
}

// Presses Tab until the control named `name` has the keyboard.
[[nodiscard]] bool tabTo(SussoProcess& app, const QString& window, const QString& name) {
    for (int press = 0; press < 60; ++press) {
        if (focusIn(app, window) == name) return true;
        keys({"Tab"});
        for (int i = 0; i < 10 && focusIn(app, window) != name; ++i) QTest::qWait(30);
    }
    qWarning("never reached %s; last focus %s", qPrintable(name), qPrintable(focusIn(app, window)));
    return false;
}

[[nodiscard]] bool typeText(const QString& text) {
    return run("xdotool", {"type", "--delay", "40", text}).has_value();
}

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether this test program can take `keys` for itself (so nobody else holds them).
bool canGrab(X11HotkeyGrabber& grabber, QKeyCombination keys) {
    const bool grabbed = grabber.grab(99, keys) == platform::HotkeyGrabber::Outcome::grabbed;
    grabber.release(99);
    return grabbed;
}

}  // namespace

class WindowsDesktopTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    std::unique_ptr<SussoProcess> app;
    QRect icon;

    // Picks a tray menu item that opens a window, and waits for the window's first frame.
    [[nodiscard]] bool openFromMenu(int steps, const QString& name, const QString& title) {
        const int before = visibleSussoWindows();
        if (!chooseFromTrayMenu(icon, steps)) return false;
        for (int i = 0; i < 100 && visibleSussoWindows() != before + 1; ++i) QTest::qWait(100);
        if (visibleSussoWindows() != before + 1) return false;
        if (!app->waitForLog(QRegularExpression(name + " window: first frame after \\d+ ms"))) return false;
        return !visibleWindows("^" + title + "$").isEmpty();
    }

private slots:
    void initTestCase() {
        if (!harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
#ifndef SUSSO_BINARY
        QSKIP("The susso executable was not built.");
#endif
        run("secret-tool", {"clear", "service", "com.orvane.susso", "account", "openaiApiKey"});
        // A small history to search.
        QDir().mkpath(home.path() + "/data/Susso");
        QFile history(home.path() + "/data/Susso/history.json");
        QVERIFY(history.open(QIODevice::WriteOnly));
        history.write(HistoryJson::encode(QList<HistoryEntry>{
            HistoryEntry::make("Remember to call the dentist", 4, 1, HistoryEntry::Source::dictate, "whisper-local"),
            HistoryEntry::make("Milk, eggs and bread", 6, 1, HistoryEntry::Source::listen, "whisper-local"),
            HistoryEntry::make("The dentist moved to Friday", 9, 2, HistoryEntry::Source::listen, "scribe")}));
        history.close();

        app = std::make_unique<SussoProcess>(home.path());
        QVERIFY2(app->launch(), qPrintable(app->log()));
        icon = waitForOneTrayIcon("susso");
        QVERIFY(icon.isValid());
    }

    void cleanupTestCase() {
        run("secret-tool", {"clear", "service", "com.orvane.susso", "account", "openaiApiKey"});
        if (app) QCOMPARE(app->terminate(), 0);
    }

    void aKeyTypedInSettingsLandsInTheKeyringOnly() {
        QVERIFY2(openFromMenu(4, "settings", "Susso Settings"), qPrintable(app->log()));
        QVERIFY(tabTo(*app, "settings", "openaiKey"));
        QVERIFY(typeText(typedKey));
        keys({"Return"});
        QTRY_COMPARE_WITH_TIMEOUT(keyringLookUp("openaiApiKey"), std::optional(typedKey), 10'000);
        QVERIFY(!fileText(app->settingsFile()).contains(typedKey));
        QVERIFY(!logNow(*app).contains(typedKey));
    }

    void aRecordedDictationHotkeyReplacesTheOldOne() {
        X11HotkeyGrabber grabber;
        const QKeyCombination oldKeys(Qt::AltModifier, Qt::Key_Space);
        const QKeyCombination newKeys(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D);
        QVERIFY2(!canGrab(grabber, oldKeys), "the app holds Alt+Space for dictation");
        QVERIFY(canGrab(grabber, newKeys));

        QVERIFY(tabTo(*app, "settings", "pasteDictateRecorder"));
        keys({"space"});
        QTest::qWait(300);
        keys({"ctrl+alt+d"});
        QTRY_VERIFY_WITH_TIMEOUT(!canGrab(grabber, newKeys), 5'000);
        QVERIFY2(canGrab(grabber, oldKeys), "Alt+Space is let go");
        QTRY_COMPARE(QSettings(app->settingsFile(), QSettings::IniFormat).value("hotkeys/pasteDictate").toString(),
                     QString("Ctrl+Alt+D"));

        // The new combination starts and ends a dictation wherever the focus is.
        const qsizetype before = logNow(*app).size();
        keys({"ctrl+alt+d"});
        QTRY_VERIFY_WITH_TIMEOUT(logNow(*app).mid(before).contains("dictation: key up"), 10'000);
    }

    void launchAtLoginWritesAndRemovesTheAutostartEntry() {
        const QString entry = home.path() + "/config/autostart/com.orvane.susso.desktop";
        QVERIFY(!QFile::exists(entry));
        QVERIFY(tabTo(*app, "settings", "launchAtLogin"));
        keys({"space"});
        QTRY_VERIFY(QFile::exists(entry));
        const QString text = fileText(entry);
        QVERIFY2(text.contains("\nExec=" + QString(SUSSO_BINARY) + "\n"), qPrintable(text));
        QVERIFY(text.contains("\nIcon=com.orvane.susso\n"));
        keys({"space"});
        QTRY_VERIFY(!QFile::exists(entry));
    }

    // A rule made with the keyboard in Settings ▸ Applications is stored under appRules after
    // the terminal rules; SUSSO_SHOTS=DIR keeps a picture of the section.
    void aRuleMadeInSettingsIsStored() {
        QVERIFY(tabTo(*app, "settings", "addRule"));
        keys({"space"});
        QVERIFY(tabTo(*app, "settings", "apps2"));
        QVERIFY(typeText("Slack, element"));
        QVERIFY(tabTo(*app, "settings", "enter2"));
        keys({"space"});
        const auto stored = [&] {
            return QSettings(app->settingsFile(), QSettings::IniFormat).value("appRules").toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(stored().contains(R"({"apps":["slack","element"],"enter":true,)"), 5'000);
        QVERIFY2(stored().startsWith(R"([{"apps":["gnome-terminal",)"), qPrintable(stored()));
        if (qEnvironmentVariableIsSet("SUSSO_SHOTS")) {
            QTest::qWait(400);
            const QStringList ids = visibleWindows("^Susso Settings$");
            QVERIFY(!ids.isEmpty());
            const std::optional<QRect> at = windowGeometry(ids.first());
            QVERIFY(at);
            QGuiApplication::primaryScreen()
                ->grabWindow(0, at->x(), at->y(), at->width(), at->height())
                .save(qEnvironmentVariable("SUSSO_SHOTS") + "/settings-applications.png");
        }
    }

    void theHistorySearchNarrowsTheList() {
        QVERIFY2(openFromMenu(3, "history", "Susso History"), qPrintable(app->log()));
        QTRY_VERIFY(logNow(*app).contains("history window: 3 of 3 shown"));
        QTRY_COMPARE(focusIn(*app, "history"), QString("search"));
        QVERIFY(typeText("DENTIST"));
        QTRY_VERIFY(logNow(*app).contains("history window: 2 of 3 shown"));
        QVERIFY(typeText(" moved"));
        QTRY_VERIFY(logNow(*app).contains("history window: 1 of 3 shown"));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    WindowsDesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windows_desktop.moc"
