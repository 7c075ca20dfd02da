// The real app on the harness desktop: its tray icon, its menu driven with XTEST, the bot
// visibility setting, and one instance per user.
#include "support/DesktopDriver.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace DesktopDriver;

namespace {

std::optional<QString> storedShowCompanion(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    return settings.contains("showCompanion") ? std::optional(settings.value("showCompanion").toString())
                                              : std::nullopt;
}

}  // namespace

class AppShellTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        if (!harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
#ifndef SUSSO_BINARY
        QSKIP("The susso executable was not built.");
#endif
    }

    void trayMenuDrivesTheAppAndOneInstanceRuns() {
        SussoProcess app(home.path());
        QVERIFY2(app.launch(), qPrintable(app.log()));

        const QRect icon = waitForOneTrayIcon("susso");
        QVERIFY2(icon.isValid(), "the tray host shows exactly one Susso icon");

        // The plain icon: dark ink, no red. The tray host may paint it a moment after it is placed.
        int dark = 0, red = 0;
        auto look = [&] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, icon.x(), icon.y(), icon.width(), icon.height()).toImage();
            dark = red = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.lightness() < 40) ++dark;
                    if (c.red() > 150 && c.green() < 80) ++red;
                }
            return dark > 40;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(look(), qPrintable(QString("dark pixels: %1").arg(dark)), 5'000);
        QCOMPARE(red, 0);

        // "Listen" is the first item: it starts a session (System speech is ready here) or
        // explains why not, and either way the panel opens with the keyboard. Escape puts it
        // away again.
        const int withoutPanel = visibleSussoWindows();
        // The panel may map a moment after the menu goes, so the window count is waited for.
        const bool menuClosed = chooseFromTrayMenu(icon, 1);
        QTRY_VERIFY_WITH_TIMEOUT(menuClosed || visibleSussoWindows() == withoutPanel + 1, 10'000);
        QVERIFY2(app.waitForLog("app: listen: "), qPrintable(app.log()));
        QTRY_COMPARE(visibleSussoWindows(), withoutPanel + 1);
        keys({"Escape"});
        QTRY_COMPARE(visibleSussoWindows(), withoutPanel);

        // "Hide bot" is the fifth item; the setting appears only once the user acts.
        QCOMPARE(storedShowCompanion(app.settingsFile()), std::nullopt);
        QVERIFY(chooseFromTrayMenu(icon, 5));
        QVERIFY2(app.waitForLog("hiding the bot"), qPrintable(app.log()));
        QCOMPARE(storedShowCompanion(app.settingsFile()), std::optional<QString>("false"));
        QVERIFY(chooseFromTrayMenu(icon, 5));  // now reads "Show bot"
        QVERIFY2(app.waitForLog("showing the bot"), qPrintable(app.log()));
        QCOMPARE(storedShowCompanion(app.settingsFile()), std::optional<QString>("true"));

        // A second start hands over to the first and leaves.
        SussoProcess second(home.path());
        second.start();
        QVERIFY(second.process().waitForFinished(15'000));
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY2(app.waitForLog("showing the transcript panel with focus"), qPrintable(app.log()));
        QTRY_COMPARE(visibleSussoWindows(), withoutPanel + 1);  // the first one shows its panel
        QTest::qWait(300);
        QCOMPARE(trayIcons("susso").size(), 1);

        QCOMPARE(app.terminate(), 0);
    }

    void withoutADisplayTheAppExplainsAndExits() {
#ifdef SUSSO_BINARY
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SUSSO_BINARY), {});
        QVERIFY(p.waitForFinished(10'000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("no display was found"));
#endif
    }
};

QTEST_MAIN(AppShellTest)
#include "test_app_shell.moc"
