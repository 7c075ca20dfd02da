// Where a hold's caption stands beside the bot: under it, over it where the screen ends below,
// and never past the screen's edges.
#include "ui/caption/CaptionGeometry.h"

#include <QtTest>

class CaptionGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void besideTheBot_data() {
        QTest::addColumn<QRect>("bot");
        QTest::addColumn<QPoint>("at");
        const QSize c = CaptionGeometry::size;
        const int gap = CaptionGeometry::gapToBot;
        QTest::newRow("under it, centred") << QRect(800, 300, 160, 160) << QPoint(880 - c.width() / 2, 460 + gap);
        QTest::newRow("over it at the foot of the screen") << QRect(800, 900, 160, 160) << QPoint(880 - c.width() / 2, 900 - gap - c.height());
        QTest::newRow("kept inside at the left edge") << QRect(0, 300, 100, 100) << QPoint(0, 400 + gap);
        QTest::newRow("kept inside at the right edge") << QRect(1860, 300, 60, 60) << QPoint(1920 - c.width(), 360 + gap);
    }
    void besideTheBot() {
        QFETCH(QRect, bot);
        QFETCH(QPoint, at);
        QCOMPARE(CaptionGeometry::besideBot(CaptionGeometry::size, bot, QRect(0, 0, 1920, 1080)), at);
    }
};

QTEST_APPLESS_MAIN(CaptionGeometryTest)
#include "test_caption_geometry.moc"
