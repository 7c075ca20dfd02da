// The real app on a desktop with no tray at all (scripts/with-desktop with SUSSO_NO_TRAY=1, as
// stock GNOME is): it says once how its windows are reached, a second start opens its
// Settings, and the Settings buttons open History and the transcript panel.
#include "support/DesktopDriver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace DesktopDriver;

namespace {

const QString told = QStringLiteral("no tray shows the icon: told the user how to reach the windows");

QString logNow(SussoProcess& app) {
    app.waitForLog(QStringLiteral("\x01"), 0);
    return app.log();
}

QString focusIn(SussoProcess& app, const QString& window) {
    const QString mark = window + QStringLiteral(" window: focus on ");
    const QString log = logNow(app);
    const qsizetype at = log.lastIndexOf(mark);
    if (at < 0) return {};
    const qsizetype start = at + mark.size();
    return log.mid(start, log.indexOf(u'\n', start) - start).trimmed();
}

[[nodiscard]] bool tabTo(SussoProcess& app, const QString& window, const QString& name) {
    for (int press = 0; press < 20; ++press) {
        if (focusIn(app, window) == name) return true;
        keys({"Tab"});
        for (int i = 0; i < 10 && focusIn(app, window) != name; ++i) QTest::qWait(30);
    }
    qWarning("never reached %s; last focus %s", qPrintable(name), qPrintable(focusIn(app, window)));
    return false;
}

// Starts Susso again, as the applications menu does; answers its exit code.
int startAgain(const QString& home) {
    SussoProcess second(home);
    second.start();
    if (!second.process().waitForFinished(15'000)) return -1;
    return second.process().exitCode();
}

// A picture of the one window titled `title`, for a person to look at.
void save(const QString& file, const QString& title) {
    QTest::qWait(3'000);  // a new window's first frames take a while in software GL
    const QStringList ids = visibleWindows(title);
    const std::optional<QRect> at = ids.size() == 1 ? windowGeometry(ids.constFirst()) : std::nullopt;
    if (!at) return;
    QGuiApplication::primaryScreen()->grabWindow(0, at->x(), at->y(), at->width(), at->height()).save(file);
}

}  // namespace

class NoTrayTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        if (!harnessPresent() || qEnvironmentVariable("SUSSO_NO_TRAY") != QStringLiteral("1"))
            QSKIP("Runs inside SUSSO_NO_TRAY=1 scripts/with-desktop.");
#ifndef SUSSO_BINARY
        QSKIP("The susso executable was not built.");
#endif
    }

    void aSecondStartOpensSettingsWithTheWayToTheOtherWindows() {
        {
            SussoProcess app(home.path());
            QVERIFY2(app.launch(), qPrintable(app.log()));
            QVERIFY2(app.waitForLog(told), qPrintable(app.log()));
            QVERIFY2(app.waitForLog("showing the transcript panel without focus"), qPrintable(app.log()));
            QTRY_COMPARE_WITH_TIMEOUT(visibleWindows("^Susso$").size(), 1, 10'000);
            if (const QString shots = qEnvironmentVariable("SUSSO_SHOTS"); !shots.isEmpty()) save(shots + "/panel_without_tray.png", "^Susso$");
            QCOMPARE(app.terminate(), 0);
        }

        // Told once: the next run says nothing of it.
        SussoProcess app(home.path());
        QVERIFY2(app.launch(), qPrintable(app.log()));
        QTest::qWait(500);
        QVERIFY2(!logNow(app).contains(told), qPrintable(app.log()));
        QVERIFY(visibleWindows("^Susso Settings$").isEmpty());

        QCOMPARE(startAgain(home.path()), 0);
        QVERIFY2(app.waitForLog("second start without a tray: opening Settings"), qPrintable(app.log()));
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows("^Susso Settings$").size(), 1, 10'000);
        QVERIFY(!logNow(app).contains("showing the transcript panel with focus"));

        if (const QString shots = qEnvironmentVariable("SUSSO_SHOTS"); !shots.isEmpty())
            save(shots + "/settings_without_tray.png", "^Susso Settings$");

        // The first controls of Settings open History and the transcript panel.
        QVERIFY(tabTo(app, "settings", "openHistory"));
        keys({"Return"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows("^Susso History$").size(), 1, 10'000);

        // Back to Settings for the second button.
        const QStringList settings = visibleWindows("^Susso Settings$");
        QCOMPARE(settings.size(), 1);
        QVERIFY(run("xdotool", {"windowfocus", "--sync", settings.constFirst()}));
        QVERIFY(tabTo(app, "settings", "openTranscript"));
        keys({"Return"});
        QVERIFY2(app.waitForLog("showing the transcript panel with focus"), qPrintable(app.log()));

        QCOMPARE(app.terminate(), 0);
    }
};

QTEST_MAIN(NoTrayTest)
#include "test_no_tray.moc"
