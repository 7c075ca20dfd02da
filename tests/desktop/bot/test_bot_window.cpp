// The real app's bot on the harness desktop, under a real window manager: it appears without
// taking the keyboard from the window in use, floats on every workspace, shows a lit body and a
// dotted face, listens on a tap, moves on a drag and remembers the place, and draws nothing
// while hidden.
#include "support/DesktopDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace DesktopDriver;

namespace {

// Starts openbox for the test when no window manager runs, and stops it afterwards.
class WindowManager {
public:
    WindowManager() {
        if (running()) return;
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        for (int i = 0; i < 100 && !running(); ++i) QTest::qWait(100);
    }
    ~WindowManager() {
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(process_.processId()), SIGTERM);
        process_.waitForFinished(5000);
    }
    static bool running() {
        const auto out = run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        return out && out->contains("window id");
    }

private:
    QProcess process_;
};

QString botWindow() {
    for (int i = 0; i < 100; ++i) {
        const QStringList ids = visibleWindows(QStringLiteral("^Susso bot$"));
        if (ids.size() == 1) return ids.first();
        QTest::qWait(100);
    }
    return {};
}

std::optional<QRect> waitForMove(const QString& id, const QRect& from) {
    std::optional<QRect> now;
    for (int i = 0; i < 50; ++i) {
        now = windowGeometry(id);
        if (now && now->topLeft() != from.topLeft()) return now;
        QTest::qWait(100);
    }
    return now;
}

int occurrences(const QString& text, const QString& what) { return int(text.count(what)); }

QString activeWindow() {
    const auto out = run("xdotool", {"getactivewindow"});
    return out ? out->trimmed() : QString();
}

}  // namespace

class BotWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    std::unique_ptr<WindowManager> wm;

private slots:
    void initTestCase() {
        if (!harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
#ifndef SUSSO_BINARY
        QSKIP("The susso executable was not built.");
#endif
        wm = std::make_unique<WindowManager>();
        QVERIFY2(WindowManager::running(), "no window manager");
        // The idle moods follow the time of day, and some have few blue-white dots or warm ones:
        // the bot holds one mood with many, so the picture's check does not hang on the hour.
        qputenv("SUSSO_BOT_MOOD", "owl");
    }
    void cleanupTestCase() { wm.reset(); }

    void theBotFloatsWithoutTakingFocus() {
        QLineEdit field;
        field.setWindowTitle(QStringLiteral("focused test window"));
        field.resize(300, 40);
        field.move(100, 100);
        field.show();
        field.activateWindow();
        QTRY_VERIFY(field.hasFocus());
        const QString fieldId = QString::number(field.winId());
        QTRY_COMPARE(activeWindow(), fieldId);

        SussoProcess app(home.path());
        app.start();
        QVERIFY2(app.waitForLog("bot: first frame", 15'000), qPrintable(app.log()));
        const QRegularExpression firstFrame(QStringLiteral("first frame (\\d+) ms after show"));
        qInfo("first frame %s ms after the window was shown", qPrintable(firstFrame.match(app.log()).captured(1)));
        const QString bot = botWindow();
        QVERIFY(!bot.isEmpty());

        QTest::qWait(500);
        QCOMPARE(activeWindow(), fieldId);
        QVERIFY(field.hasFocus());

        // Above other windows and on every workspace.
        const auto state = run("xprop", {"-id", bot, "_NET_WM_STATE", "_NET_WM_DESKTOP"});
        QVERIFY(state);
        QVERIFY2(state->contains("_NET_WM_STATE_ABOVE"), qPrintable(*state));
        // The window manager keeps the desktop number up to date: "all" means it took ours.
        QVERIFY2(state->contains("_NET_WM_DESKTOP(CARDINAL) = 4294967295"), qPrintable(*state));

        // The picture: a lit body beside the face, bright dots on the face's dark screen.
        const std::optional<QRect> r = windowGeometry(bot);
        QVERIFY(r && r->width() == 130 && r->height() == 130);
        // A blink can catch the eyes half shut: up to six pictures, a moment apart.
        int lit = 0, side = 0, bright = 0, faceDark = 0, face = 0;
        for (int attempt = 0; attempt < 6 && !(bright > face * 0.03 && face > 0); ++attempt) {
            if (attempt > 0) QTest::qWait(400);
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, r->x(), r->y(), r->width(), r->height()).toImage();
            if (qEnvironmentVariableIsSet("SUSSO_SHOTS")) shot.save(qEnvironmentVariable("SUSSO_SHOTS") + "/bot_desktop.png");
            lit = side = bright = faceDark = face = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    const double nx = double(x) / shot.width(), ny = double(y) / shot.height();
                    if (nx > 0.19 && nx < 0.23 && ny > 0.45 && ny < 0.6) {
                        ++side;
                        if (c.lightness() >= 12 && c.lightness() < 110) ++lit;
                    }
                    if (nx > 0.3 && nx < 0.7 && ny > 0.35 && ny < 0.65) {
                        ++face;
                        if (c.lightness() > 150 && c.blue() > c.red()) ++bright;
                        if (c.lightness() < 60) ++faceDark;
                    }
                }
        }
        QVERIFY2(lit > side * 0.8, qPrintable(QString("lit %1 of %2").arg(lit).arg(side)));
        QVERIFY2(bright > face * 0.03, qPrintable(QString("bright %1 of %2").arg(bright).arg(face)));
        QVERIFY2(faceDark > face * 0.3, qPrintable(QString("dark %1 of %2").arg(faceDark).arg(face)));

        QCOMPARE(app.terminate(), 0);
    }

    void aTapListensADragMovesAndThePlaceIsKept() {
        QPoint moved;
        {
            SussoProcess app(home.path());
            app.start();
            QVERIFY2(app.waitForLog("bot: first frame", 15'000), qPrintable(app.log()));
            const QString bot = botWindow();
            const std::optional<QRect> r = windowGeometry(bot);
            QVERIFY(r);
            const QPoint face(r->x() + r->width() / 2, r->y() + int(r->height() * 0.55));

            // A tap on the face starts listening; another stops it. (The hub logs each call.)
            auto listens = [&app] {
                app.waitForLog(QStringLiteral("\x01"), 50);  // reads what the app wrote
                return occurrences(app.log(), QStringLiteral("susso.app: listen: "));
            };
            const int before = listens();
            click(face, 1);
            QTRY_COMPARE_WITH_TIMEOUT(listens(), before + 1, 5000);
            QTest::qWait(800);
            click(face, 1);
            QTRY_COMPARE_WITH_TIMEOUT(listens(), before + 2, 5000);

            // A drag moves the window.
            QTest::qWait(800);
            QStringList drag{"mousemove", QString::number(face.x()), QString::number(face.y()), "mousedown", "1"};
            for (int i = 1; i <= 10; ++i)
                drag << "sleep" << "0.05" << "mousemove" << QString::number(face.x() - 20 * i)
                     << QString::number(face.y() - 15 * i);
            drag << "sleep" << "0.1" << "mouseup" << "1";
            QVERIFY(run("xdotool", drag));
            const std::optional<QRect> after = waitForMove(bot, *r);
            QVERIFY(after);
            // The window follows the pointer from the first step that counts as a drag on.
            const QPoint by = r->topLeft() - after->topLeft();
            QVERIFY2(by.x() >= 170 && by.x() <= 204 && by.y() >= 125 && by.y() <= 154,
                     qPrintable(QString("from %1,%2 to %3,%4").arg(r->x()).arg(r->y()).arg(after->x()).arg(after->y())));
            moved = after->topLeft();
            QTest::qWait(600);
            QCOMPARE(app.terminate(), 0);
        }
        SussoProcess again(home.path());
        again.start();
        QVERIFY2(again.waitForLog("bot: first frame", 15'000), qPrintable(again.log()));
        const std::optional<QRect> r = windowGeometry(botWindow());
        QVERIFY(r);
        QCOMPARE(r->topLeft(), moved);
        QCOMPARE(again.terminate(), 0);
    }

    void aHiddenBotDrawsNothing() {
        SussoProcess app(home.path());
        app.start();
        QVERIFY2(app.waitForLog("bot: first frame", 15'000), qPrintable(app.log()));
        const QRect icon = waitForOneTrayIcon("susso");
        QVERIFY(icon.isValid());
        QVERIFY(chooseFromTrayMenu(icon, 5));  // "Hide bot"
        QVERIFY2(app.waitForLog("hiding the bot"), qPrintable(app.log()));
        QTRY_VERIFY(visibleWindows(QStringLiteral("^Susso bot$")).isEmpty());
        QTest::qWait(2500);
        QVERIFY(chooseFromTrayMenu(icon, 5));  // "Show bot"
        QVERIFY2(app.waitForLog("frames drawn while hidden"), qPrintable(app.log()));
        QVERIFY2(app.log().contains("bot: showing again; 0 frames drawn while hidden"), qPrintable(app.log()));
        QVERIFY(!botWindow().isEmpty());
        QCOMPARE(app.terminate(), 0);
    }
};

QTEST_MAIN(BotWindowTest)
#include "test_bot_window.moc"
