/*
 * Checks face animation as a function of time: a recipe, a gaze point and a time in seconds go
 * into motionFor, and the tests compare fields of the Motion it returns. No test keeps state
 * between calls, so instants can be sampled in any order. Many times are written as the recipe's
 * period in seconds multiplied by a phase from 0 to 1, which ties those numbers to the periods in
 * the recipes. The first test covers the key interpolation, and the last walks through the whole
 * recipe table.
 */
#include "bot/face/PixelFace.h"

#include <QTest>

using namespace PixelFace;

class FaceMotionTest : public QObject {
    Q_OBJECT

private slots:
    void curveEasesBetweenKeys() {
        // Two keys at 0.5 make a step: the curve eases from 0 up to 10, then restarts from 20 just
        // past 0.5. Outside the keys the end values hold, and an empty key list gives 0.
        const Key keys[] = {{0, 0}, {0.5, 10}, {0.5, 20}, {1, 0}};
        QCOMPARE(curve({}, 0.3), 0.0);
        QCOMPARE(curve(keys, -1), 0.0);
        QCOMPARE(curve(keys, 0.25), 5.0);            // smoothstep(0.5) = 0.5
        // 0.125 is a quarter of the way to 0.5, and smoothstep gives 3 × 0.0625 − 2 × 0.015625 =
        // 0.15625.
        QCOMPARE(curve(keys, 0.125), 10 * 0.15625);  // smoothstep(0.25)
        QCOMPARE(curve(keys, 0.5), 10.0);            // first key with x ≤ at wins
        QCOMPARE(curve(keys, 2), 0.0);
        // Both keys sit at 0, so there is no span to divide by. At 0 the first value is taken, and
        // past it the last one holds.
        const Key twin[] = {{0, 1}, {0, 7}};
        QCOMPARE(curve(twin, 0.0), 1.0);
        QCOMPARE(curve(twin, 0.1), 7.0);
    }

    void phaseIsPeriodicAndNeverNegative() {
        Recipe r = recipe(Face::frost);  // snowfall: snowPhase = ph
        // A zero or negative period must not reach the division. With the 1000 ms fallback the
        // phase is simply the fraction of the seconds, so 1.25 gives 0.25.
        r.period = 0;                    // falls back to 1000 ms
        QCOMPARE(motionFor(r, {}, 0.25).snowPhase, 0.25);
        QCOMPARE(motionFor(r, {}, 1.25).snowPhase, 0.25);
        r.period = -5;
        QCOMPARE(motionFor(r, {}, 0.75).snowPhase, 0.75);
        r.period = 9000;
        // −2.25 s over a 9 s period is −0.25, which has to wrap up to 0.75 and not stay negative.
        const double back = motionFor(r, {}, -2.25).snowPhase;  // a clock that went back
        QVERIFY(back >= 0 && back <= 1);
        QCOMPARE(back, 0.75);
    }

    void gazeMovesOnlyGazeableEyes() {
        Recipe r = recipe(Face::bored);
        // Without gazeable the gaze argument is ignored and the pupil keeps the recipe's own
        // position. With the flag set, the gaze replaces that position unchanged.
        QCOMPARE(motionFor(r, {0.9, -0.9}, 1).pupil, QPointF(-0.3, -0.2));
        r.gazeable = true;
        QCOMPARE(motionFor(r, {0.9, -0.9}, 1).pupil, QPointF(0.9, -0.9));
    }

    void saccadeHoldsThenEases() {
        const Recipe r = recipe(Face::glance);  // 3000 ms
        QCOMPARE(motionFor(r, {}, 0.0).pupil, QPointF(-0.6, 0.1));
        QCOMPARE(motionFor(r, {}, 0.75).pupil, QPointF(0, 0.1));  // ph 0.25: second position
        QCOMPARE(motionFor(r, {}, 2.7).pupil.x(), 0.0);            // ph 0.9: still holding the fourth
        const double x = motionFor(r, {}, 2.85).pupil.x();         // ph 0.95: easing from 0 back to -0.6
        // This is smoothstep(1/3), about 0.26, of the way back to −0.6. The fourth position holds
        // until phase 0.925 and eases over the remaining 0.075, so 0.95 is one third through.
        QCOMPARE(x, -0.6 * (1.0 / 9) * (3 - 2.0 / 3));
    }

    void glitchJumpsOnlyInItsWindows() {
        const Recipe r = recipe(Face::error);  // 2600 ms, seven windows of 0.18/7 each
        // Phase 1/7 + 0.01 is just inside the second window, which is about 0.026 long. Adding 0.1
        // instead lands between that window and the next one at 2/7.
        const Motion inside = motionFor(r, {}, 2.6 * (1.0 / 7 + 0.01));
        QVERIFY(inside.glitchL != QPointF(0, 0));
        const double k = 11.3;
        // The jump comes from sines and not from a random draw, so the same instant gives the same
        // offset and can be compared exactly.
        QCOMPARE(inside.glitchL, 5 * QPointF(std::sin(k + 2.7), std::sin(k + 5.4)));
        const Motion outside = motionFor(r, {}, 2.6 * (1.0 / 7 + 0.1));
        QCOMPARE(outside.glitchL, QPointF(0, 0));
        QCOMPARE(outside.glitchR, QPointF(0, 0));
    }

    // The first factor in most of these times is the period in seconds (5.4 for owl, 4.2 for
    // sleepy, 3.6 for cool, 6 for wish, 4 for frog) and the second is the phase. Changing a period
    // in a recipe moves these samples to another part of the cycle.
    void idleRulesSetTheirFields() {
        // owl: alternate blinks
        const Recipe owl = recipe(Face::owl);
        QCOMPARE(motionFor(owl, {}, 5.4 * 0.23).overrideL, std::optional(EyeKind::closed));
        // An override left empty means that this rule leaves the eye alone, so only one eye closes
        // at a time.
        QVERIFY(!motionFor(owl, {}, 5.4 * 0.23).overrideR);
        QCOMPARE(motionFor(owl, {}, 5.4 * 0.73).overrideR, std::optional(EyeKind::closed));
        // sleepy: eyes close near the bottom of the nod
        const Recipe sleepy = recipe(Face::sleepy);
        QCOMPARE(motionFor(sleepy, {}, 4.2 * 0.5).overrideL, std::optional(EyeKind::closed));
        QCOMPARE(motionFor(sleepy, {}, 4.2 * 0.5).transY, 3.0);
        QVERIFY(!motionFor(sleepy, {}, 0).overrideL);
        // cool: the glint crosses in the last third
        QVERIFY(!motionFor(recipe(Face::cool), {}, 3.6 * 0.5).glintX);
        QCOMPARE(*motionFor(recipe(Face::cool), {}, 3.6 * 0.825).glintX, 0.5);
        // wish: the eyes follow the star once it flies
        QCOMPARE(motionFor(recipe(Face::wish), {}, 0).pupil, QPointF(0, 0.45));
        QCOMPARE(motionFor(recipe(Face::wish), {}, 6 * 0.86).pupil, QPointF(0, 0.5));
        // trickster swaps its closed eye halfway
        QCOMPARE(motionFor(recipe(Face::trickster), {}, 0.1).overrideR, std::optional(EyeKind::xClose));
        QCOMPARE(motionFor(recipe(Face::trickster), {}, 1.3).overrideL, std::optional(EyeKind::xClose));
        // frog's tongue
        QVERIFY(motionFor(recipe(Face::frog), {}, 4 * 0.5).tongueOut);
        QVERIFY(!motionFor(recipe(Face::frog), {}, 4 * 0.6).tongueOut);
        // recording pulse
        QCOMPARE(motionFor(recipe(Face::recording), {}, 0).dotR, 0.32 + 0.22 * 0.5);
    }

    void copyAckPlaysOnceThroughItsStages() {
        const Recipe r = recipe(Face::copied);  // 3000 ms
        const Motion start = motionFor(r, {}, 0);
        QCOMPARE(start.overrideL, std::optional(EyeKind::wide));
        QCOMPARE(start.overrideR, std::optional(EyeKind::wide));
        QCOMPARE(start.overrideBrow, std::optional(BrowKind::archHigh));
        QCOMPARE(start.overrideMouth, std::optional(MouthKind::smallO));
        QCOMPARE(start.scaleL, 1.0);
        QCOMPARE(start.overlayAlpha, 0.0);
        // The overlay kind is already chosen while its alpha is still 0, so the sparkles can fade
        // in without a change of kind.
        QCOMPARE(start.overrideOverlay, std::optional(Overlay::sparkleTrio));

        // The stages are short: the squeeze is sampled at 0.588 s and the burst at 0.735 s, so
        // small timing changes can move a sample into a neighbouring stage.
        const Motion squeeze = motionFor(r, {}, 3 * 0.196);
        QCOMPARE(squeeze.overrideL, std::optional(EyeKind::squintR));
        QCOMPARE(squeeze.overrideMouth, std::optional(MouthKind::grit));
        QCOMPARE(squeeze.scaleR, 0.72);
        QCOMPARE(squeeze.transY, 13.0);

        const Motion burst = motionFor(r, {}, 3 * 0.245);
        QCOMPARE(burst.overrideL, std::optional(EyeKind::check));
        QCOMPARE(burst.overrideBrow, std::optional(BrowKind::none));
        QCOMPARE(burst.overlayAlpha, 1.0);

        const Motion wink = motionFor(r, {}, 3 * 0.6);
        QCOMPARE(wink.overrideL, std::optional(EyeKind::round));
        QCOMPARE(wink.overrideR, std::optional(EyeKind::arcUp));

        // 3.0 and 9.0 are whole multiples of the period. If this recipe wrapped like the periodic
        // ones, both would show the wide-eyed start again instead of rest.
        for (double t : {2.7, 3.0, 9.0}) {
            const Motion rest = motionFor(r, {}, t);
            QVERIFY(!rest.overrideL && !rest.overrideR && !rest.overrideBrow && !rest.overrideMouth);
            QCOMPARE(rest.scaleL, 1.0);
            QCOMPARE(rest.transY, 0.0);
            QCOMPARE(rest.rot, 0.0);
            QCOMPARE(rest.overlayAlpha, 0.0);
        }
    }

    void recipesFollowTheirTable() {
        for (int i = 0; i < faceCount; ++i) {
            const Face f = static_cast<Face>(i);
            // The name lookup must invert faceName for all values from 0 to faceCount − 1, so a
            // new face needs its name as well as its recipe.
            QCOMPARE(faceNamed(faceName(f)), std::optional(f));
            const Recipe r = recipe(f);
            // Recipes come out of the table with these flags off. Code that wants them sets them
            // on its own copy, as the gaze test does.
            QVERIFY(!r.blush && !r.gazeable && !r.tear);
            QVERIFY(r.period > 0);
        }
        QCOMPARE(recipe(Face::frog).eyeSpread, 1.2);
        QCOMPARE(recipe(Face::frog).eyeScale, 1.15);
        QCOMPARE(recipe(Face::madVein).pupil, QPointF(0, -0.15));
        // The fox eyes are one kind in a recipe but mirror each other when drawn, so they resolve
        // by side. Kinds without sides pass through unchanged.
        QCOMPARE(resolveEye(EyeKind::foxEyes, Side::left), EyeKind::tiltOvalL);
        QCOMPARE(resolveEye(EyeKind::foxEyes, Side::right), EyeKind::tiltOvalR);
        QCOMPARE(resolveEye(EyeKind::round, Side::right), EyeKind::round);
    }
};

QTEST_GUILESS_MAIN(FaceMotionTest)
#include "test_face_motion.moc"
