// The real app for a new user: the first start opens "Welcome to Susso", walked through with
// the mouse and finished with Return, the typing step's try puts words in its own field, and
// the next start opens it no more.
#include "support/DesktopDriver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace DesktopDriver;

namespace {

const QString title = QStringLiteral("^Welcome to Susso$");

std::optional<QRect> firstRunWindow() {
    const QStringList ids = visibleWindows(title);
    if (ids.size() != 1) return std::nullopt;
    return windowGeometry(ids.first());
}

}  // namespace

class FirstRunWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        if (!harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
#ifndef SUSSO_BINARY
        QSKIP("The susso executable was not built.");
#endif
    }

    void theFirstStartWelcomesAndTheSecondDoesNot() {
        {
            SussoProcess app(home.path());
            app.forgetOnboarding();
            app.start();
            QVERIFY2(app.waitForLog(QRegularExpression("first-run window: first frame after \\d+ ms \\(first open\\)")),
                     qPrintable(app.log()));
            std::optional<QRect> window;
            QTRY_VERIFY_WITH_TIMEOUT((window = firstRunWindow()).has_value(), 10'000);
            QCOMPARE(window->size(), QSize(520, 470));

            // The forward button sits in the bottom right corner: Next, Next (or Skip for now),
            // then Return on the engine step is Done.
            const QPoint forward = window->bottomRight() - QPoint(24 + 14, 24 + 10);
            click(forward, 1);
            QTest::qWait(300);
            // On the typing step, Tab to "Try it" and press it: the sample lands in the field
            // through the same route dictation takes.
            bool onTry = false;
            for (int i = 0; i < 12 && !onTry; ++i) {
                keys({"Tab"});
                onTry = app.waitForLog(QRegularExpression("focus on tryInsert"), 300);
            }
            QVERIFY2(onTry, qPrintable(app.log()));
            keys({"space"});
            QVERIFY2(app.waitForLog("first-run: the try worked", 10'000), qPrintable(app.log()));
            QTest::qWait(500);
            if (qEnvironmentVariableIsSet("SUSSO_SHOTS"))
                QGuiApplication::primaryScreen()
                    ->grabWindow(0, window->x(), window->y(), window->width(), window->height())
                    .save(qEnvironmentVariable("SUSSO_SHOTS") + "/first_run_try.png");
            click(forward, 1);
            QTest::qWait(300);
            keys({"Return"});
            QTRY_VERIFY_WITH_TIMEOUT(visibleWindows(title).isEmpty(), 10'000);

            auto stored = [&](const char* key) { return QSettings(app.settingsFile(), QSettings::IniFormat).value(key).toString(); };
            QTRY_COMPARE(stored("firstRunDone"), QStringLiteral("true"));
            // The engine recommended for this computer was stored when the engine step showed.
            QVERIFY2(!stored("transcriptionEngine").isEmpty(), qPrintable(app.log()));
            QCOMPARE(app.terminate(), 0);
        }
        SussoProcess again(home.path());
        QVERIFY2(again.launch(), qPrintable(again.log()));
        QTest::qWait(1500);
        QVERIFY(visibleWindows(title).isEmpty());
        QVERIFY(!again.log().contains("first-run window"));
        QCOMPARE(again.terminate(), 0);
    }
};

QTEST_MAIN(FirstRunWindowTest)
#include "test_first_run_window.moc"
