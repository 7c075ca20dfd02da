#include "app/TrayIconImage.h"

#include <QTest>

// Pixels are sampled at logical coordinates (top-left origin) of the 18-point icon.
static QColor at(const QImage& image, qreal x, qreal y) {
    const qreal s = image.devicePixelRatio();
    return image.pixelColor(int(x * s), int(y * s));
}

class TrayIconImageTest : public QObject {
    Q_OBJECT
private slots:
    void bothImagesShareTheHeadAndOnlyTheLiveOneIsRed() {
        const QImage& plain = TrayIconImage::image();
        const QImage& live = TrayIconImage::liveImage();
        QCOMPARE(plain.deviceIndependentSize(), QSizeF(18, 18));
        QCOMPARE(live.deviceIndependentSize(), QSizeF(18, 18));

        // Body, inside, below the eyes.
        QCOMPARE(at(plain, 9, 14.5), QColor(Qt::black));
        const QColor body = at(live, 9, 14.5);
        QVERIFY(body.red() > 150 && body.green() < 60 && body.blue() < 60);
        // The eyes are punched through.
        QCOMPARE(at(plain, 7, 12.5).alpha(), 0);
        QCOMPARE(at(plain, 11, 12.5).alpha(), 0);
        QCOMPARE(at(live, 7, 12.5).alpha(), 0);
        // The halo ring is drawn, its middle is empty.
        QVERIFY(at(plain, 9, 2.8).alpha() > 0);
        QCOMPARE(at(plain, 9, 4.4).alpha(), 0);
        // The recording dot sits top right, on the live image only.
        QCOMPARE(at(plain, 15.1, 2.9).alpha(), 0);
        const QColor dot = at(live, 15.1, 2.9);
        QVERIFY(dot.alpha() == 255 && dot.red() > 220 && dot.green() < 80);
    }
};

QTEST_GUILESS_MAIN(TrayIconImageTest)
#include "test_tray_icon_image.moc"
