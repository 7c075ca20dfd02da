/*
 * Steps the bot's idle behaviour by hand, with a fake clock supplying both the time of day and the
 * random draws. updateMode chooses the mode, gaze target and expression, applyGazeSmoothing moves
 * the gaze towards that target, and updateBlink runs its own timer. Constructing a BotBehavior
 * already takes draws, so the clock must be installed first, and the moment at which draws are
 * queued decides who receives them.
 */
#include "bot/BotBehavior.h"
#include "support/core/FakeClock.h"

#include <QTest>
#include <cmath>

using FaceTextures::EyeExpression;
using FaceTextures::MouthShape;

class BotBehaviorTest : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeClock> clock;

private slots:
    // Qt Test runs this before each test function and data row, so queued draws and a changed hour
    // do not leak. The default time is 14:00, which the afternoon test relies on.
    void init() {
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 4), QTime(14, 0)));
        Clock::install(clock);
    }
    void cleanup() { Clock::install(nullptr); }

    void startsIdleWithAGlanceDue() {
        // The constructor takes these in order, so reordering its draws breaks the test. 0 and 1
        // pick the ends of the ranges: blink at most 6.5 s, idle action at most 4 s, x at least
        // −0.8, y at most 0.7.
        clock->queueRandom({0.0, 1.0, 1.0, 0.0, 1.0});  // first timer, blink, idle timer, target x, target y
        BotBehavior b;
        QCOMPARE(b.mode, BotBehavior::Mode::idle);
        QCOMPARE(b.timeUntilBlink, 6.5);
        QCOMPARE(b.idleActionTimer, 4.0);
        QCOMPARE(b.targetX, -0.8);
        QCOMPARE(b.targetY, 0.7);
    }

    void lingersWhereThePointerLeft() {
        BotBehavior b;
        // Out-of-range pointer input is clamped to 1 and NaN becomes 0, so neither can reach the
        // gaze.
        b.updateMode(0.05, true, 3, std::nan(""));  // far away, and not a number
        QCOMPARE(b.mode, BotBehavior::Mode::tracking);
        QCOMPARE(b.targetX, 1.0);
        QCOMPARE(b.targetY, 0.0);
        QCOMPARE(b.eye, EyeExpression::curious);
        b.updateMode(0.05, true, 0.5, -0.2);
        b.updateMode(0.05, false, 0, 0);
        QCOMPARE(b.mode, BotBehavior::Mode::linger);
        QCOMPARE(b.modeTimer, 2.4);  // uniform [2, 2.8] at 0.5
        // 47 steps make 2.35 s, just short of the 2.4 s timer. Two more follow instead of one,
        // since rounding could leave a sliver of time after the 48th.
        for (int i = 0; i < 47; ++i) b.updateMode(0.05, false, 0, 0);
        QCOMPARE(b.mode, BotBehavior::Mode::linger);
        QCOMPARE(b.targetX, 0.5);
        QCOMPARE(b.targetY, -0.2);
        for (int i = 0; i < 2; ++i) b.updateMode(0.05, false, 0, 0);
        QCOMPARE(b.mode, BotBehavior::Mode::idle);
        QCOMPARE(b.targetY, 0.1);  // a new glance target
    }

    void gazeFollowsThePointerFasterThanIdleTargets() {
        BotBehavior b;
        b.updateMode(0.05, true, 1, 0);
        b.applyGazeSmoothing(0.05);
        // The distance is 1, so the step equals the share covered in 0.05 s: 0.45 when tracking
        // and 0.2 when idle.
        QCOMPARE(b.gazeX, 0.45);
        b.mode = BotBehavior::Mode::idle;
        // The target itself is not clamped first: 0.45 + 0.2 × 1 = 0.65, whereas a target cut to 1
        // would give 0.56.
        b.targetX = 0.45 + 1;  // clamped at the end
        b.applyGazeSmoothing(0.05);
        QCOMPARE(b.gazeX, 0.65);
    }

    void aboutOneBlinkInSixIsDoubled() {
        clock->seedRandom(20261213);
        BotBehavior b;
        int firsts = 0, seconds = 0;
        // Starting the last edge far in the past keeps the first blink from being counted as a
        // second one.
        double lastEdge = -10, t = 0;
        for (int i = 0; i < 400000; ++i, t += 0.05) {
            if (!b.updateBlink(0.05)) continue;
            if (t - lastEdge < 0.25) {
                ++seconds;
                QVERIFY(std::abs(t - lastEdge - 0.2) < 1e-6);  // four ticks after the first
            } else {
                ++firsts;
            }
            lastEdge = t;
        }
        // 400000 steps are 20000 s, enough blinks for the ±0.02 tolerance on the rate to be
        // meaningful. The fixed seed makes the result repeatable.
        QVERIFY(firsts > 3000);
        const double rate = double(seconds) / firsts;
        QVERIFY2(std::abs(rate - 0.18) < 0.02, qPrintable(QString::number(rate)));
    }

    void lateNightEmotesAreMostlyThoughtful_data() {
        QTest::addColumn<double>("pick");
        QTest::addColumn<EyeExpression>("eye");
        QTest::newRow("first") << 0.1 << EyeExpression::thinking;
        QTest::newRow("second") << 0.5 << EyeExpression::thinking;
        QTest::newRow("third") << 0.9 << EyeExpression::neutral;
    }
    void lateNightEmotesAreMostlyThoughtful() {
        QFETCH(double, pick);
        QFETCH(EyeExpression, eye);
        clock->setWall(QDateTime(QDate(2026, 3, 4), QTime(3, 0)));
        BotBehavior b;
        // Shorter than one 0.05 s step, so the very next update runs an idle action. The draws are
        // queued after construction, or the constructor would use them up.
        b.idleActionTimer = 0.01;
        // idle timer, the emote draw, its length, the glance target, the pool pick
        clock->queueRandom({0.5, 0.9, 0.5, 0.5, 0.5, pick});
        b.updateMode(0.05, false, 0, 0);
        QCOMPARE(b.mode, BotBehavior::Mode::emoting);
        QCOMPARE(b.eye, eye);
        QCOMPARE(b.mouth, MouthShape::small);
    }

    void afternoonEmotesSmileAndThinkingLooksUp() {
        BotBehavior b;
        b.idleActionTimer = 0.01;
        clock->queueRandom({0.5, 0.9, 0.5, 0.5, 0.5, 0.1});  // content
        b.updateMode(0.05, false, 0, 0);
        QCOMPARE(b.eye, EyeExpression::content);
        QCOMPARE(b.mouth, MouthShape::smile);

        BotBehavior c;
        c.idleActionTimer = 0.01;
        // The second draw selects the action: 0.7 thinks where 0.9 emotes. Both lists must be used
        // up exactly, because a leftover value would go to the next draw.
        clock->queueRandom({0.5, 0.7, 0.5, 0.5, 0.3, 0.0});  // think: length, magnitude, sign, height
        c.updateMode(0.05, false, 0, 0);
        QCOMPARE(c.mode, BotBehavior::Mode::thinking);
        QCOMPARE(c.targetX, 0.5);
        QCOMPARE(c.targetY, 0.35);
        QCOMPARE(c.eye, EyeExpression::thinking);
        QCOMPARE(c.mouth, MouthShape::small);
    }
};

QTEST_GUILESS_MAIN(BotBehaviorTest)
#include "test_bot_behavior.moc"
