/*
 * Checks the spin of the bot by passing times and step lengths in directly. addRev turns quick
 * taps into a faster spin and a slow one into settling; integrate then advances the angle, and
 * updateFaceLevel reports when the level shown by the face changes. Dragging takes over from a tap
 * spin, and a quiet upright bot turns by itself. The tests read the shared SpinState after each
 * stage, so the order of calls within a test matters.
 */
#include "bot/Quaternions.h"
#include "bot/SpinPhysics.h"
#include "support/core/FakeClock.h"

#include <QTest>
#include <cmath>
#include <numbers>

namespace {
constexpr float twoPi = 2 * std::numbers::pi_v<float>;
}

class SpinPhysicsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Clock::install(std::make_shared<FakeClock>()); }
    void cleanup() { Clock::install(nullptr); }

    void threeQuickTapsIgnite_data() {
        QTest::addColumn<QList<double>>("taps");
        QTest::addColumn<QList<bool>>("consumed");
        // The limit applies to the gap between taps, not to the whole series: the last two rows
        // both span 0.8 s, but a gap of 0.5 s fails where two of 0.4 s succeed.
        QTest::newRow("two taps") << QList<double>{10, 10.3} << QList<bool>{false, false};
        QTest::newRow("third too late") << QList<double>{10, 10.3, 10.8} << QList<bool>{false, false, false};
        QTest::newRow("0.4 s apart") << QList<double>{10, 10.4, 10.8} << QList<bool>{false, false, true};
    }
    void threeQuickTapsIgnite() {
        QFETCH(QList<double>, taps);
        QFETCH(QList<bool>, consumed);
        SpinPhysics spin(0);
        for (int i = 0; i < taps.size(); ++i) QCOMPARE(spin.addRev(taps[i]), consumed[i]);
        QCOMPARE(spin.state().fidgetPhase == FidgetPhase::spinning, consumed.last());
    }

    void quickTapsRevThroughThreeLevels() {
        SpinPhysics spin(0);
        for (double t : {10.0, 10.2, 10.4}) spin.addRev(t);
        // Speeds are in radians per second and negative in this direction, so level 1 is one whole
        // turn per second.
        QCOMPARE(spin.state().spinVelTarget, -1.0f * twoPi);
        QCOMPARE(spin.spinLevel(), 1);
        QCOMPARE(spin.state().revPulse, 1.09f);
        const float speeds[] = {1.9f, 3.1f, 3.1f};
        const int levels[] = {2, 3, 3};
        double t = 10.4;
        for (int i = 0; i < 3; ++i) {
            // Once spinning, taps 0.6 s apart still add speed, although that gap is too long to
            // start a spin. The third level is the top, so a further tap is consumed without going
            // faster.
            t += 0.6;
            QVERIFY(spin.addRev(t));
            QCOMPARE(spin.state().spinVelTarget, -speeds[i] * twoPi);
            QCOMPARE(spin.spinLevel(), levels[i]);
        }
        QCOMPARE(spin.state().nextAutoSpinAt, t + 10);
    }

    void aSlowTapSettlesOntoAWholeTurnAndTheFaceLevelFalls() {
        SpinPhysics spin(0);
        double t = 10;
        // The third tap ignites and the next two raise the level to 3. The 60 steps then cover 2
        // s, enough for the speed to reach its target.
        for (int i = 0; i < 5; ++i, t += 0.3) spin.addRev(t);
        for (int i = 0; i < 60; ++i, t += 1.0 / 30) spin.integrate(t, 1.0 / 30, false);
        QVERIFY(std::abs(spin.state().spinVel + 3.1f * twoPi) < 0.01f);
        QCOMPARE(spin.updateFaceLevel(), std::optional(3));

        const float theta = spin.state().spinTheta;
        QVERIFY(spin.addRev(t + 1));  // slow: settles
        QCOMPARE(spin.state().fidgetPhase, FidgetPhase::settling);
        const float target = spin.state().settleTarget;
        // A whole number of turns leaves the bot facing front when it stops.
        QCOMPARE(std::remainder(target, twoPi), 0.0f);
        QVERIFY(target <= theta - 0.3f);                                   // ahead, in the spin's direction
        QVERIFY(std::abs(target - (theta + spin.state().spinVel / 3)) <= twoPi);  // near where it would coast
        QVERIFY(spin.state().stopRateActual >= 0.8f && spin.state().stopRateActual <= 8);
        QVERIFY(spin.addRev(t + 1.1));  // consumed, changes nothing
        QCOMPARE(spin.state().settleTarget, target);

        QList<int> levels;
        // The bound of 300 steps, or 10 s, keeps a spin that fails to settle from hanging the
        // test.
        for (int i = 0; i < 300 && spin.state().fidgetPhase != FidgetPhase::idle; ++i, t += 1.0 / 30) {
            spin.integrate(t, 1.0 / 30, false);
            if (auto level = spin.updateFaceLevel()) levels << *level;
        }
        // A level is returned only when it changes, so the fall passes through 2, 1 and 0 with one
        // report for each.
        QCOMPARE(levels, (QList<int>{2, 1, 0}));
        QCOMPARE(spin.state().fidgetPhase, FidgetPhase::idle);
        // The angle is brought back to about 0 instead of staying at many turns, so later spins
        // start from a small number.
        QVERIFY(std::abs(spin.state().spinTheta) < 1e-3f);
        QCOMPARE(spin.state().spinOrientation, QQuaternion());
        QCOMPARE(spin.state().revLevel, 0);
    }

    void aTapAtAStandstillSettlesOnTheNearestTurn() {
        SpinState at;
        at.fidgetPhase = FidgetPhase::spinning;
        at.spinTheta = 3 * twoPi + 0.4f;
        // Too slow to count as a direction: the target is the nearest turn, 0.4 rad back, even
        // though the speed points forwards.
        at.spinVel = 0.0005f;
        SpinPhysics spin(at);
        spin.beginSettle();
        QCOMPARE(spin.state().settleTarget, 3 * twoPi);
        QCOMPARE(spin.state().stopRateActual, 3.0f);
        spin.calmToFront();
        QCOMPARE(spin.state().stopRateActual, 2.2f);
    }

    void releaseSpinIsCapped() {
        SpinPhysics spin(0);
        spin.endDragSpin(4000 * 0.35f, 0);
        // 4000 × 0.35 = 1400, and at 0.012 rad per unit that is 16.8. The second release would
        // give 42 and is cut to 22.
        QVERIFY(std::abs(spin.state().spinAngVel.length() - 16.8f) < 1e-3f);
        spin.endDragSpin(10000 * 0.35f, 0);
        QVERIFY(std::abs(spin.state().spinAngVel.length() - 22) < 1e-3f);
    }

    void aDraggedBotStaysTurnedUntilReset() {
        SpinPhysics spin(0);
        for (double t : {10.0, 10.2, 10.4}) spin.addRev(t);
        spin.dragSpin(0, 0);
        QCOMPARE(spin.state().fidgetPhase, FidgetPhase::idle);  // the drag takes over
        spin.dragSpin(100, 0);
        // The same 0.012 applies to the drag itself: 100 units turn the bot by 1.2 rad.
        QVERIFY(std::abs(Quaternions::rotationAngle(spin.state().spinOrientation) - 1.2f) < 1e-4f);
        spin.endDragSpin(0, 0);
        const QQuaternion held = spin.state().spinOrientation;
        double t = 11;
        // 900 steps are 30 s, three times the quiet period, so an automatic spin would have had
        // time to begin.
        for (int i = 0; i < 900; ++i, t += 1.0 / 30) spin.integrate(t, 1.0 / 30, false);
        QCOMPARE(spin.state().spinOrientation, held);  // no auto-spin while turned
        QVERIFY(!spin.state().autoSpinning);
        spin.forceUprightAndHalo(t);
        QCOMPARE(spin.state().spinOrientation, QQuaternion());
        QCOMPARE(spin.state().nextAutoSpinAt, t + 10);
    }

    void autoSpinAfterTenQuietSeconds() {
        SpinPhysics spin(0);
        double t = 0;
        for (; t < 5; t += 0.05) spin.integrate(t, 0.05, true);  // the pointer is near
        // The loop has already advanced t, so the last update with the pointer near was one step
        // earlier. The ten seconds count from there.
        const double quietFrom = t - 0.05;
        for (; t < quietFrom + 10 - 0.01; t += 0.05) {
            spin.integrate(t, 0.05, false);
            QVERIFY2(!spin.state().autoSpinning, qPrintable(QString::number(t)));
        }
        spin.integrate(t + 0.05, 0.05, false);
        QVERIFY(spin.state().autoSpinning);
        const double start = spin.state().autoSpinStart;
        // The time jumps by 0.9 s while the step stays 0.05, yet the bot is half a turn round. The
        // angle therefore follows the time since the start and not the sum of steps.
        spin.integrate(start + 0.9, 0.05, false);
        QVERIFY(std::abs(Quaternions::rotationAngle(spin.state().spinOrientation) - std::numbers::pi_v<float>) < 1e-3f);
        spin.integrate(start + 1.8, 0.05, false);
        QVERIFY(!spin.state().autoSpinning);
        QCOMPARE(spin.state().spinOrientation, QQuaternion());
        // The turn lasts 1.8 s and the next wait of 10 s begins when it ends, hence 11.8.
        QCOMPARE(spin.state().nextAutoSpinAt, start + 11.8);
    }
};

QTEST_GUILESS_MAIN(SpinPhysicsTest)
#include "test_spin_physics.moc"
