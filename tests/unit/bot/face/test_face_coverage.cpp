/*
 * Checks how coverage turns a face recipe, a motion and the blink and talk flags into two byte
 * masks, one for the face and one for the warm parts. Some tests sample single pixels or measure
 * where a hole lies; others draw the same face in two ways and expect equal masks. The sample
 * points repeat the drawing's proportions as fractions of the canvas, such as the left eye at 0.5
 * - 0.235 across and 0.44 down, so a change of the face's geometry has to be made here too. The
 * last test switches on a failure that outlasts a single call and must switch it off again.
 */
#include "bot/face/PixelFace.h"
#include "bot/face/PixelFaceBaker.h"

#include <QTest>

using namespace PixelFace;

namespace {

constexpr int S = 512;
// One cell is 512 / 44, about 11.64 pixels, so cell edges rarely fall on whole pixels.
constexpr int cols = 44;

// The mask is stored row by row and fractions are cut off: (440.32, 112.64) reads column 440 of
// row 112. There is no range check, so the point has to lie inside the canvas.
int at(const std::vector<uint8_t>& mask, double x, double y) { return mask[size_t(int(y)) * S + size_t(int(x))]; }

// Everything but the eye stays at the recipe's defaults, so a difference between two masks comes
// from the one field a test sets.
Recipe bare(EyeKind eye) {
    Recipe r;
    r.eye = eye;
    return r;
}

// Centre of the dark area inside a disc of radius r around (cx, cy).
QPointF holeCentre(const std::vector<uint8_t>& mask, double cx, double cy, double r, double* mass) {
    // A weighted mean: each pixel counts by how far it is below 255, so half-covered pixels at the
    // hole's rim pull the centre by fractions of a pixel. The disc must lie inside the mask.
    double sx = 0, sy = 0, m = 0;
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            // Measures from the pixel's middle, hence the 0.5, and skips the corners of the square
            // that lie outside the disc.
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) > r * r) continue;
            const double dark = 255 - mask[size_t(y) * S + x];
            sx += dark * (x + 0.5);
            sy += dark * (y + 0.5);
            m += dark;
        }
    *mass = m;
    // With no dark pixel there is nothing to divide by, so the point is (0, 0) and only the mass
    // tells the caller that no hole was found.
    return m > 0 ? QPointF(sx / m, sy / m) : QPointF();
}

}  // namespace

class FaceCoverageTest : public QObject {
    Q_OBJECT

private slots:
    // The vertical offset runs against the pupil: a pupil at y 0.45 puts the catchlight two cells
    // towards row 0, at rest it is one, and at -0.2 or -0.15 none.
    void catchlightSitsOnWholeCells_data() {
        QTest::addColumn<QPointF>("pupil");
        QTest::addColumn<QPointF>("cells");  // expected offset from the eye centre, in cells
        QTest::newRow("rest") << QPointF(0, 0) << QPointF(0, -1);
        QTest::newRow("bored") << QPointF(-0.3, -0.2) << QPointF(-2, 0);
        QTest::newRow("wish") << QPointF(0, 0.45) << QPointF(0, -2);
        QTest::newRow("madVein") << QPointF(0, -0.15) << QPointF(0, 0);
    }
    void catchlightSitsOnWholeCells() {
        QFETCH(QPointF, pupil);
        QFETCH(QPointF, cells);
        Recipe r = bare(EyeKind::round);
        r.catchlight = true;
        Motion m;
        m.pupil = pupil;
        const Masks masks = coverage(r, m, false, false, S, cols);
        const double R = 0.18 * S, K = double(S) / cols;
        const double cxL = (0.5 - 0.235) * S, cy = 0.44 * S;
        double mass = 0;
        // The eye's radius is 92.16 pixels. Searching 3 pixels short of it leaves out the soft
        // rim, whose dark pixels would shift the measured centre.
        const QPointF c = holeCentre(masks.face, cxL, cy, R - 3, &mass);
        QVERIFY(mass > 0);
        // For "bored" the hole is expected at 135.68 - 2 · 11.64, about 112.4. The tolerance of
        // 0.6 pixel is roughly a twentieth of a cell, so a catchlight halfway between cells fails.
        QVERIFY2(std::abs(c.x() - (cxL + cells.x() * K)) < 0.6, qPrintable(QString::number(c.x())));
        QVERIFY2(std::abs(c.y() - (cy + cells.y() * K)) < 0.6, qPrintable(QString::number(c.y())));
    }

    // The mass is a sum of values that cannot be negative, so zero means that every pixel in the
    // disc is fully covered.
    void noCatchlightMeansNoHole() {
        for (EyeKind kind : {EyeKind::round, EyeKind::wide}) {
            const Masks masks = coverage(bare(kind), Motion{}, false, false, S, cols);
            double mass = 0;
            holeCentre(masks.face, (0.5 - 0.235) * S, 0.44 * S, 0.18 * S - 3, &mass);
            QCOMPARE(mass, 0.0);
        }
    }

    // The motion also asks for a wide left eye, so equal masks show that a blink overrules the
    // motion's choice as well as the recipe's. The expected face is built without the flag, by
    // closing both eyes and removing the brows.
    void blinkClosesBothEyesAndDropsTheBrows() {
        const Recipe r = recipe(Face::madVein);
        Motion wide;
        wide.overrideL = EyeKind::wide;
        const Masks blinking = coverage(r, wide, true, false, S, cols);
        Motion closed;
        closed.overrideL = closed.overrideR = EyeKind::closed;
        closed.overrideBrow = BrowKind::none;
        QVERIFY(blinking.face == coverage(r, closed, false, false, S, cols).face);
    }

    // The talk flag must give the same mask as a recipe with an open mouth. When the motion names
    // a mouth, the flag must change nothing.
    void talkingOpensTheMouthUnlessTheMotionChoosesOne() {
        Recipe open = recipe(Face::bored);
        open.mouth = MouthKind::open;
        QVERIFY(coverage(recipe(Face::bored), Motion{}, false, true, S, cols).face ==
                coverage(open, Motion{}, false, false, S, cols).face);
        Motion grin;
        grin.overrideMouth = MouthKind::grin;
        QVERIFY(coverage(recipe(Face::bored), grin, false, true, S, cols).face ==
                coverage(recipe(Face::bored), grin, false, false, S, cols).face);
    }

    void overlayOpacity() {
        Recipe plain = bare(EyeKind::round);
        Recipe marked = plain;
        marked.overlay = Overlay::angerMark;
        Motion m;
        // Simply dimmed, the mark would leave values of 2 or 3 (0.01 · 255). Equal masks therefore
        // require that so faint an overlay is not drawn at all.
        m.overlayAlpha = 0.01;
        QVERIFY(coverage(marked, m, false, false, S, cols).face == coverage(plain, m, false, false, S, cols).face);
        m.overlayAlpha = 0.5;
        // on one arm of the mark, away from where the strokes overlap
        const int half = at(coverage(marked, m, false, false, S, cols).face, 0.86 * S, 0.22 * S);
        // Half of 255 is 127.5; the margin of 2 allows for rounding.
        QVERIFY2(std::abs(half - 128) <= 2, qPrintable(QString::number(half)));
        m.overlayAlpha = 1;
        QCOMPARE(at(coverage(marked, m, false, false, S, cols).face, 0.82 * S, 0.22 * S), 255);
    }

    void animatedOverlaysAppearWhenTheirPhaseSaysSo() {
        Recipe plain = bare(EyeKind::round);
        Recipe star = plain;
        star.overlay = Overlay::shootingStar;
        Motion m;
        // The star must be absent at phase 0.72 and present at 0.8, so its start lies somewhere
        // between the two.
        m.wishPhase = 0.72;
        QVERIFY(coverage(star, m, false, false, S, cols).face == coverage(plain, m, false, false, S, cols).face);
        m.wishPhase = 0.8;
        QVERIFY(coverage(star, m, false, false, S, cols).face != coverage(plain, m, false, false, S, cols).face);

        // ears lift by 0.008·S at an ear tick of -0.2
        Recipe ears = bare(EyeKind::recDot);
        ears.overlay = Overlay::earsPointed;
        // Walks down the column through the ear, 0.174 · 512 or column 89, and returns the first
        // row that is more than half covered. -1 means that no ear was found.
        auto tipRow = [&](double tick) {
            Motion e;
            e.earTick = tick;
            const Masks masks = coverage(ears, e, false, false, S, cols);
            for (int y = 0; y < S; ++y)
                if (at(masks.face, 0.174 * S, y) > 127) return y;
            return -1;
        };
        // 0.008 · 512 is 4.1 pixels, and rows are whole numbers, hence 4 give or take 1. If
        // neither call found an ear the lift would be 0 and the check would fail.
        const int lift = tipRow(0) - tipRow(-0.2);
        QVERIFY2(std::abs(lift - 4) <= 1, qPrintable(QString::number(lift)));
    }

    void tearsOnlyForTheirSides() {
        Recipe r = bare(EyeKind::recDot);
        const auto none = coverage(r, Motion{}, false, false, S, cols).face;
        // A side the drawing does not know must leave the face without tears, exactly like the
        // default.
        r.tear = QStringLiteral("sideways");
        QVERIFY(coverage(r, Motion{}, false, false, S, cols).face == none);
        r.tear = QStringLiteral("left");
        const auto left = coverage(r, Motion{}, false, false, S, cols).face;
        r.tear = QStringLiteral("both");
        const auto both = coverage(r, Motion{}, false, false, S, cols).face;
        QVERIFY(left != none && both != left);
    }

    void slotGlintStopsAtTheRightEnd() {
        const double R = 0.18 * S, cx = (0.5 - 0.235) * S, cy = 0.44 * S;
        Motion m;
        QCOMPARE(at(coverage(bare(EyeKind::slot), m, false, false, S, cols).face, cx + 0.64 * R, cy), 255);
        // Far past the end of the slot. The glint has to stop at the right end, where it darkens
        // the pixel at 0.64 R that was 255 before, while the middle of the eye stays covered.
        m.glintX = 5;
        const auto face = coverage(bare(EyeKind::slot), m, false, false, S, cols).face;
        QCOMPARE(at(face, cx + 0.64 * R, cy), 0);
        QCOMPARE(at(face, cx, cy), 255);
    }

    void warmGlyphsDrawIntoTheWarmMask() {
        const Masks lantern = coverage(recipe(Face::lantern), Motion{}, false, false, S, cols);
        const double cx = (0.5 - 0.235) * S, cy = 0.44 * S;
        // The same pixel must be lit in one mask and empty in the other, because the dots later
        // take their colour from the stronger mask.
        QVERIFY(at(lantern.warm, cx, cy) > 0);
        QCOMPARE(at(lantern.face, cx, cy), 0);
    }

    void withoutScratchMasksTheFaceIsTheBareSquare() {
        // Stays on until it is switched off. A failed check leaves the test function at once, so
        // the results are gathered first and the switch is reset before the first check; otherwise
        // one failure here would spoil later drawing.
        setScratchCreationFailsForTesting(true);
        const Masks masks = coverage(recipe(Face::mirage), Motion{}, false, false, S, cols);
        const bool allZero = std::all_of(masks.face.begin(), masks.face.end(), [](uint8_t v) { return v == 0; });
        FaceBakeInput input;
        input.tint = input.warm = {1, 1, 1, 1};
        const QImage image = PixelFaceBaker::render(input);
        setScratchCreationFailsForTesting(false);
        // Even without a drawing the mask keeps its full size, so code that indexes it by row and
        // column stays in range.
        QCOMPARE(masks.face.size(), size_t(S) * S);
        QVERIFY(allZero);
        QCOMPARE(image, blankCanvas());
        // The same input draws a face once the switch is off, so the bare square came from the
        // failure and not from the input.
        QVERIFY(PixelFaceBaker::render(input) != blankCanvas());
    }
};

QTEST_GUILESS_MAIN(FaceCoverageTest)
#include "test_face_coverage.moc"
