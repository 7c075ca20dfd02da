// Where the bot window goes: the resize rule and keeping at least half of it on screen.
#include "bot/PlacementRules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class CompanionPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void resize_data() {
        QTest::addColumn<QSizeF>("request");
        QTest::addColumn<QSize>("free");  // the screen's free area
        QTest::addColumn<QSize>("result");
        QTest::newRow("smaller than the least") << QSizeF(100, 90) << QSize(1280, 800) << QSize(130, 130);
        QTest::newRow("the larger side wins") << QSizeF(200, 130) << QSize(1280, 1000) << QSize(199, 200);
        QTest::newRow("stops at 90 % of the height") << QSizeF(5000, 5000) << QSize(3000, 1000) << QSize(612, 900);
        QTest::newRow("stops at 1400") << QSizeF(5000, 5000) << QSize(8000, 4000) << QSize(952, 1400);
        QTest::newRow("area cap") << QSizeF(2000, 2000) << QSize(800, 1000) << QSize(571, 840);
    }
    void resize() {
        QFETCH(QSizeF, request);
        QFETCH(QSize, free);
        QFETCH(QSize, result);
        QCOMPARE(PlacementRules::resizedTo(request.width(), request.height(), QRect(QPoint(0, 0), free)), result);
    }

    // The monitor a point is on, for a bot placed, dragged or restored on a second monitor.
    void findsTheMonitorAPointIsOn_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("index");
        QTest::newRow("on the first") << QPoint(100, 100) << 0;
        QTest::newRow("on the second, to its right") << QPoint(2000, 300) << 1;
        QTest::newRow("the second's first column") << QPoint(1920, 0) << 1;
        QTest::newRow("below the shorter second") << QPoint(2000, 1000) << -1;
        QTest::newRow("on a monitor unplugged since") << QPoint(5000, 100) << -1;
    }
    void findsTheMonitorAPointIsOn() {
        QFETCH(QPoint, point);
        QFETCH(int, index);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)};
        QCOMPARE(int(PlacementRules::screenIndexAt(point, screens)), index);
        // Off every monitor: the primary one takes the bot.
        QCOMPARE(PlacementRules::screenAt(QPoint(-100000, -100000)), QGuiApplication::primaryScreen());
    }

    void atLeastHalfStaysOnScreen() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect s = screen->geometry();
        const QSize size(130, 130);
        QCOMPARE(PlacementRules::clampToVisible(QPoint(s.right() + 500, 40), size, screen),
                 QPoint(s.left() + s.width() - 65, 40));
        QCOMPARE(PlacementRules::clampToVisible(QPoint(-900, -900), size, screen),
                 QPoint(s.left() - 65, s.top() - 65));
        QCOMPARE(PlacementRules::clampToVisible(QPoint(100, 100), size, screen), QPoint(100, 100));
        // 28 in from the right, 80 up from the bottom of the free area.
        const QRect v = screen->availableGeometry();
        const QPoint place = PlacementRules::defaultPlace(size, screen);
        QCOMPARE(place.x() + size.width(), v.left() + v.width() - 28);
        QCOMPARE(place.y() + size.height(), v.top() + v.height() - 80);
    }
};

QTEST_MAIN(CompanionPlacementTest)
#include "test_companion_placement.moc"
