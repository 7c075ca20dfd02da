// The bot window's place in a real window on two monitors: put back where it was saved, on the
// monitor it was left on (the primary when that one is gone), pulled back onto its own monitor
// when moved off it, dragged from one monitor to the other, resized about its centre, glided to
// the corner of the monitor it is on, each remembered; and the pointer tracking for the gaze.
#include "bot/BotRig.h"
#include "bot/PlacementRules.h"
#include "bot/PointerTracking.h"
#include "bot/WindowPlacement.h"
#include "core/Settings.h"
#include "support/TempHome.h"

#include <QCursor>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// The primary monitor, and a smaller one to its right.
const QRect firstMonitor(0, 0, 1280, 800);
const QRect secondMonitor(1280, 0, 1024, 768);
constexpr int side = PlacementRules::defaultSide;

QPoint savedPlace() {
    return {Settings::value(QStringLiteral("companionX")).toInt(), Settings::value(QStringLiteral("companionY")).toInt()};
}

void forgetPlace() {
    for (const char* key : {"companionX", "companionY", "companionW", "companionH"})
        Settings::remove(QString::fromLatin1(key));
}

QScreen* monitor(const QRect& geometry) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry() == geometry) return s;
    return nullptr;
}

}  // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempHome> home;
    std::unique_ptr<QWindow> window;

    bool showAt(QPoint origin) {
        window->setPosition(origin);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

private slots:
    void initTestCase() {
        home = std::make_unique<TempHome>();
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY(monitor(secondMonitor));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), firstMonitor);
    }
    void init() {
        forgetPlace();
        window = std::make_unique<QWindow>();
        window->setFlags(Qt::FramelessWindowHint);  // as the bot's window is
        window->resize(side, side);
    }
    void cleanup() { window.reset(); }

    void restoresTheSavedPlace_data() {
        const QSize square(side, side);
        QTest::addColumn<QVariantMap>("saved");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("nothing saved: the primary's corner")
            << QVariantMap{} << QRect(PlacementRules::defaultPlace(square, QGuiApplication::primaryScreen()), square);
        QTest::newRow("where it was left, at its size")
            << QVariantMap{{"companionX", 40}, {"companionY", 50}, {"companionW", 200}, {"companionH", 180}}
            << QRect(40, 50, 200, 180);
        QTest::newRow("a size too small to keep")
            << QVariantMap{{"companionX", 40}, {"companionY", 50}, {"companionW", 20}, {"companionH", 20}}
            << QRect(QPoint(40, 50), square);
        // Half past the primary's right edge, but whole on the second monitor.
        QTest::newRow("on the second monitor")
            << QVariantMap{{"companionX", 2150}, {"companionY", 600}} << QRect(QPoint(2150, 600), square);
        QTest::newRow("on a monitor unplugged since: half on the primary")
            << QVariantMap{{"companionX", 5000}, {"companionY", 60}}
            << QRect(QPoint(firstMonitor.right() + 1 - side / 2, 60), square);
        QTest::newRow("not a number: the primary's corner")
            << QVariantMap{{"companionX", "left"}, {"companionY", 60}}
            << QRect(PlacementRules::defaultPlace(square, QGuiApplication::primaryScreen()), square);
    }
    void restoresTheSavedPlace() {
        QFETCH(QVariantMap, saved);
        QFETCH(QRect, placed);
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) Settings::setValue(it.key(), it.value());
        WindowPlacement placement(*window);
        placement.restore();
        QCOMPARE(QRect(window->position(), window->size()), placed);
    }

    // Whoever moves the window (the window manager too), half of it stays on the monitor it is
    // on, and where it comes to rest is saved.
    void aMoveOffItsMonitorIsPulledBackAndTheRestingPlaceSaved() {
        WindowPlacement placement(*window);
        QVERIFY(showAt({1500, 200}));
        QTRY_COMPARE(window->screen(), monitor(secondMonitor));
        window->setPosition(1500, 2000);
        const QPoint pulled(1500, secondMonitor.bottom() + 1 - side / 2);
        QTRY_COMPARE(window->position(), pulled);
        QTRY_COMPARE(savedPlace(), pulled);
    }

    // The window follows the pointer from where the drag began, onto the monitor under the
    // pointer; the place is saved when the drag ends.
    void aDragCarriesTheBotToTheOtherMonitor() {
        WindowPlacement placement(*window);
        QVERIFY(showAt({1100, 100}));
        QCursor::setPos(QGuiApplication::primaryScreen(), 1150, 150);
        QVERIFY(!placement.dragging());
        placement.drag();  // notes where it starts; nothing moves
        QVERIFY(placement.dragging());
        QCOMPARE(window->position(), QPoint(1100, 100));
        QCursor::setPos(QGuiApplication::primaryScreen(), 1450, 120);
        placement.drag();
        QTRY_COMPARE(window->position(), QPoint(1400, 70));
        placement.endDrag();
        QVERIFY(!placement.dragging());
        QCOMPARE(savedPlace(), QPoint(1400, 70));
    }

    void aResizeKeepsTheCentreAndTheFrameIsSaved() {
        WindowPlacement placement(*window);
        QVERIFY(showAt({1500, 150}));
        QTRY_COMPARE(window->screen(), monitor(secondMonitor));
        const QPoint centre = window->geometry().center();
        placement.resize(300, 300);
        const QSize size = PlacementRules::resizedTo(300, 300, monitor(secondMonitor)->availableGeometry());
        QTRY_COMPARE(window->size(), size);
        QVERIFY((window->geometry().center() - centre).manhattanLength() <= 2);
        placement.saveFrame();
        QCOMPARE(Settings::value(QStringLiteral("companionW")).toInt(), size.width());
        QCOMPARE(Settings::value(QStringLiteral("companionH")).toInt(), size.height());
        QCOMPARE(savedPlace(), window->position());
    }

    void aGlideHomeEndsInTheCornerOfItsMonitorAndIsSavedAtOnce() {
        WindowPlacement placement(*window);
        QVERIFY(showAt({1500, 150}));
        placement.glideHome();
        const QPoint corner = PlacementRules::defaultPlace(window->size(), monitor(secondMonitor));
        QCOMPARE(savedPlace(), corner);
        QTRY_COMPARE(window->position(), corner);
    }

    // Near the bot the pointer engages it (the rig turns the gaze its way), over the window it
    // hovers it, far away it does neither; during a drag of the window nothing is looked at.
    void thePointerEngagesAndHoversTheBot() {
        BotRig rig;
        WindowPlacement placement(*window);
        PointerTracker tracker(*window, placement, rig);
        QVERIFY(showAt({300, 200}));
        QScreen* screen = window->screen();
        const QPoint centre = window->frameGeometry().center();
        tracker.start();

        QCursor::setPos(screen, centre + QPoint(40, 0));
        QTRY_VERIFY(tracker.engaged());
        QTRY_VERIFY(tracker.hovered());
        QVERIFY(rig.state().inputs.mouseEngaged);
        QVERIFY(rig.state().inputs.mouseDirX > 0.99);
        QVERIFY(rig.state().inputs.hoverScale > 1);

        // Just outside the window, above it: still engaged, looking up, no longer hovered.
        QCursor::setPos(screen, centre - QPoint(0, 120));
        QTRY_VERIFY(!tracker.hovered());
        QVERIFY(tracker.engaged());
        QTRY_VERIFY(rig.state().inputs.mouseDirY > 0.99);

        QCursor::setPos(screen, centre + QPoint(0, 100));
        placement.drag();
        QTest::qWait(150);
        QVERIFY(rig.state().inputs.mouseDirY > 0.99);  // the drag is not looked at
        placement.endDrag();
        QTRY_VERIFY(rig.state().inputs.mouseDirY < -0.99);

        QCursor::setPos(screen, centre + QPoint(0, 260));
        QTRY_VERIFY(!tracker.engaged());
        QVERIFY(!rig.state().inputs.mouseEngaged);
        QCOMPARE(rig.state().inputs.hoverScale, 1.0f);
    }
};

// Two monitors side by side, whatever display the tests run beside.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("monitors.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    auto screen = [](const char* name, const QRect& r) {
        return QJsonObject{{"name", name}, {"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()},
                           {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
    };
    const QJsonObject monitors{{"windowFrameMargins", false},
                               {"screens", QJsonArray{screen("first", firstMonitor), screen("second", secondMonitor)}}};
    file.write(QJsonDocument(monitors).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QGuiApplication app(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_placement.moc"
