/*
 * Checks the step from masks to picture: renderDots reads the masks once per grid cell and paints
 * a glowing dot where a cell is lit. The tests light chosen mask bytes, draw on a blank canvas and
 * look at single pixels or compare with an untouched canvas. The rest covers what the drawing
 * leans on: the glow sprites and their reuse, the hash, and the setting that picks the number of
 * columns.
 */
#include "bot/face/FaceGrid.h"
#include "bot/face/PixelFace.h"
#include "bot/face/PixelFaceBaker.h"
#include "core/Settings.h"

#include <QTemporaryDir>
#include <QTest>

using namespace PixelFace;

namespace {

constexpr int S = canvasSize;
// Face dots are drawn in pure red and warm dots in pure blue, so one colour channel of a pixel
// tells which mask won.
const RGBA red{1, 0, 0, 1};
const RGBA blue{0, 0, 1, 1};

// Both masks start empty, so a test sets only the bytes it is about.
struct Plane {
    std::vector<uint8_t> face = std::vector<uint8_t>(size_t(S) * S, 0);
    std::vector<uint8_t> warm = std::vector<uint8_t>(size_t(S) * S, 0);
};

// Cell (row 10, column 20) of the 44-column grid samples the mask at (238, 122).
constexpr int cellX = 238, cellY = 122;

QImage draw(const Plane& plane, const Motion& motion = {}, int cols = 44) {
    QImage canvas = blankCanvas();
    renderDots(canvas, plane.face, plane.warm, motion, cols, red, blue);
    return canvas;
}

}  // namespace

class FaceDotsTest : public QObject {
    Q_OBJECT

private slots:
    void aDotLightsAbovePoint27() {
        Plane plane;
        // The cell's middle is (20.5 · 512/44, 10.5 · 512/44), or (238.5, 122.2), so this one byte
        // decides the dot. 68/255 is 0.267 and stays dark; 69/255 is 0.271 and lights.
        plane.face[size_t(cellY) * S + cellX] = 68;
        QCOMPARE(draw(plane), blankCanvas());
        plane.face[size_t(cellY) * S + cellX] = 69;
        const QImage lit = draw(plane);
        QVERIFY(lit != blankCanvas());
        QVERIFY(qRed(lit.pixel(cellX, cellY)) > 0);
    }

    void colourComesFromTheStrongerMask_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("warm");
        QTest::addColumn<bool>("tinted");
        // A tie goes to the face colour.
        QTest::newRow("equal") << 200 << 200 << true;
        QTest::newRow("face stronger") << 200 << 100 << true;
        QTest::newRow("warm stronger") << 100 << 200 << false;
        QTest::newRow("warm only") << 0 << 200 << false;
    }
    void colourComesFromTheStrongerMask() {
        QFETCH(int, face);
        QFETCH(int, warm);
        QFETCH(bool, tinted);
        Plane plane;
        plane.face[size_t(cellY) * S + cellX] = uint8_t(face);
        plane.warm[size_t(cellY) * S + cellX] = uint8_t(warm);
        const QRgb centre = draw(plane).pixel(cellX, cellY);
        QCOMPARE(qRed(centre) > 0, tinted);
        QCOMPARE(qBlue(centre) > 0, !tinted);
    }

    void cellsSampledOffTheMaskStayDark() {
        Plane plane;
        // With every byte lit, a dark cell can only mean that its sample fell outside the mask.
        std::fill(plane.face.begin(), plane.face.end(), 255);
        Motion shifted;
        shifted.transX = 600;
        QCOMPARE(draw(plane, shifted), blankCanvas());
        Motion turned;  // a quarter turn still samples inside the square
        turned.rot = 1.5707963;
        QVERIFY(draw(plane, turned) != blankCanvas());
    }

    void glowSpritesBySize() {
        QCOMPARE(glowSprite(red, 1, S / 44.0, 0.74 * S / 44).width(), 37);
        QCOMPARE(glowSprite(red, 1, S / 38.0, 0.74 * S / 38).width(), 44);
        // The middle of the 37-pixel sprite is pixel 18. An opacity of 2/3 gives an alpha of 170
        // there, and the glow may add to it.
        const QImage a = glowSprite(blue, 2.0 / 3, S / 44.0, 0.74 * S / 44);
        // Two images share a cache key only when they share the same data, so the second call must
        // return the stored sprite and not an equal new one.
        QCOMPARE(a.cacheKey(), glowSprite(blue, 2.0 / 3, S / 44.0, 0.74 * S / 44).cacheKey());
        // the dot is solid at its centre and its glow fades out before the sprite's edge
        QVERIFY(qAlpha(a.pixel(18, 18)) >= 170 && qAlpha(a.pixel(18, 18)) < 255);
        // Twelve pixels from the middle is outside the dot, so this alpha comes from the glow
        // alone.
        QVERIFY(qAlpha(a.pixel(18, 6)) > 0);
        QCOMPARE(qAlpha(a.pixel(0, 0)), 0);
    }

    void hashFoldsWordsThenBytes() {
        constexpr uint64_t basis = 0xcbf29ce484222325ULL, prime = 0x100000001b3ULL;
        const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 'a'};
        // One byte is too short for a word, so only the byte step runs and the result is that of
        // ordinary FNV-1a.
        QCOMPARE(PixelFaceBaker::fnv(bytes + 8, 1), 0xaf63dc4c8601ec8cULL);  // plain FNV-1a of "a"
        const uint64_t word = (basis ^ 0x0807060504030201ULL) * prime;        // little-endian word
        QCOMPARE(PixelFaceBaker::fnv(bytes, 8), word);
        // Nine bytes are one word and one byte left over, folded in that order. From eight bytes
        // on, the result differs from byte-by-byte FNV-1a.
        QCOMPARE(PixelFaceBaker::fnv(bytes, 9), (word ^ 'a') * prime);
    }

    void gridColsAcceptsOnlyValidatedGrids() {
        QTemporaryDir home;
        // Points the settings at a temporary file before the first read, so the test starts
        // without a stored value and does not write to the user's settings.
        Settings::useFile(home.filePath(QStringLiteral("settings.ini")));
        QCOMPARE(gridCols(), 44);
        Settings::setValue(QStringLiteral("faceGridCols"), 38);
        QCOMPARE(gridCols(), 38);
        Settings::setValue(QStringLiteral("faceGridCols"), QStringLiteral("wide"));
        QCOMPARE(gridCols(), 44);
        Settings::setValue(QStringLiteral("faceGridCols"), 40);
        // Has to come before the call that logs. Qt Test also fails the test if the announced
        // message never arrives, so the refusal must be reported as well as replaced by 44.
        QTest::ignoreMessage(QtCriticalMsg, "faceGridCols=40 refused — not a validated grid (38, 44); using 44");
        QCOMPARE(gridCols(), 44);
    }
};

QTEST_GUILESS_MAIN(FaceDotsTest)
#include "test_face_dots.moc"
