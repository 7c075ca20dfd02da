// The face texture's size follows the window, and the smaller image is a fair average of the
// baked one, in the straight-alpha RGBA the texture takes.
#include "bot/FaceImageSize.h"

#include <QTest>

class FaceImageSizeTest : public QObject {
    Q_OBJECT

private slots:
    // The side is 128, 256 or 512, with 128 as the floor and 512 as the ceiling. A window slightly
    // larger than a step keeps that step, as 130 with 128 and 260 with 256, so a little
    // enlargement is accepted before the texture grows.
    void textureSide_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("side");
        QTest::newRow("nothing yet") << 0 << 128;
        QTest::newRow("the usual window") << 130 << 128;
        QTest::newRow("just past the smallest") << 170 << 256;
        QTest::newRow("the usual window at 2x") << 260 << 256;
        QTest::newRow("past the middle step") << 330 << 512;
        QTest::newRow("a large window") << 900 << 512;
        QTest::newRow("the largest window at 2x") << 2800 << 512;
    }
    void textureSide() {
        QFETCH(int, window);
        QFETCH(int, side);
        QCOMPARE(FaceImageSize::textureSide(window), side);
    }

    void aSmallerFaceIsTheAverageInStraightAlpha() {
        // Half-transparent white dots one pixel apart: every texel covers as many as it skips.
        QImage baked(512, 512, QImage::Format_ARGB32_Premultiplied);
        baked.fill(Qt::transparent);
        // In this format setPixel stores the value as it is, so 128 in all channels at alpha 128
        // is premultiplied white at half opacity. Starting at y % 2 shifts alternate rows into a
        // checkerboard.
        for (int y = 0; y < 512; ++y)
            for (int x = (y % 2); x < 512; x += 2) baked.setPixel(x, y, qRgba(128, 128, 128, 128));

        const QImage small = FaceImageSize::fitted(baked, 128);
        QCOMPARE(small.size(), QSize(128, 128));
        QCOMPARE(small.format(), QImage::Format_RGBA8888);
        const QColor texel = small.pixelColor(64, 64);
        // Each texel averages 4 × 4 pixels, eight dots of alpha 128 and eight empty ones, which
        // gives 64. Dividing the colour by that alpha brings it back to white, where a
        // premultiplied result would show red near 64.
        QVERIFY2(std::abs(texel.alpha() - 64) <= 2, qPrintable(QString::number(texel.alpha())));
        QVERIFY2(texel.red() >= 250 && texel.blue() >= 250, "straight alpha keeps the dots white");
    }

    void aFaceThatFitsIsOnlyConverted() {
        QImage baked(128, 128, QImage::Format_ARGB32_Premultiplied);
        baked.fill(QColor(10, 20, 30));
        // A face smaller than the requested side is not enlarged; only its format changes. A null
        // image stays null.
        const QImage same = FaceImageSize::fitted(baked, 256);
        QCOMPARE(same.size(), QSize(128, 128));
        QCOMPARE(same.format(), QImage::Format_RGBA8888);
        QCOMPARE(same.pixelColor(5, 5), QColor(10, 20, 30));
        QVERIFY(FaceImageSize::fitted(QImage(), 128).isNull());
    }
};

QTEST_MAIN(FaceImageSizeTest)
#include "test_face_image_size.moc"
