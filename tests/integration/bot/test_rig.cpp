/*
 * Exercises BotRig with neither window nor 3D scene: FakeClock moves only when a test advances it,
 * tickBehavior() is called by hand in place of a frame driver, and RecordingScene keeps what the
 * rig wrote. Face renders run on another thread and are finished through the event loop, so tests
 * drain the rig before they look at pictures or bake inputs. The clock, the settings file and the
 * baker's last hash are process-wide, which is why they are set up around the tests and not inside
 * a rig.
 */
#include "bot/BotRig.h"
#include "bot/TimeOfDay.h"
#include "core/Settings.h"
#include "support/core/FakeClock.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>
#include <set>

using PixelFace::Face;

namespace {

// Stands in for the 3D scene and keeps what the rig wrote.
class RecordingScene : public RigScene {
public:
    bool hasFacePlane() const override { return facePlane; }
    std::optional<HaloRest> measureHaloRest() override {
        // The halo flag stands for the model having a halo: it decides both this measurement and
        // the answer of installHaloMaterial().
        if (!halo) return std::nullopt;
        HaloRest rest;
        rest.localExtents = {2, 0.2f, 2};
        rest.largestExtent = 2;
        rest.bodyTop = 1;
        return rest;
    }
    void setBreathingScale(float) override { ++breathingWrites; }
    void setBodyPose(const QQuaternion&, const QVector3D&) override {}
    void setBodyScale(float) override {}
    void setHaloOrientation(const QQuaternion&) override {}
    void setHaloPosition(const QVector3D& p) override { haloPosition = p; }
    bool installHaloMaterial(const HaloMaterial& m) override {
        materials << m;
        return halo;
    }
    void showFaceImage(const QImage& image) override { shown << image; }

    bool facePlane = true;
    bool halo = true;
    int breathingWrites = 0;
    QVector3D haloPosition;
    QList<HaloMaterial> materials;
    QList<QImage> shown;
};

// A rig drawing into a recording scene with its idle mood held on one face, after its first tick.
struct PinnedRig {
    // Declared before the rig, so it is built first and destroyed last; the rig holds a pointer to
    // it.
    RecordingScene scene;
    BotRig rig;
    explicit PinnedRig(PixelFace::Face mood) {
        rig.setScene(&scene);
        rig.pinMood(mood);
        rig.tickBehavior();
    }
};

}  // namespace

class RigTest : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeClock> clock;
    QTemporaryDir home;

    // Waits for every render to come back.
    static void drain(BotRig& rig) { QTRY_VERIFY(!rig.state().baking.inFlight); }

private slots:
    void initTestCase() { Settings::useFile(home.filePath(QStringLiteral("settings.ini"))); }
    void init() {
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 4), QTime(14, 0)));
        clock->seedRandom(7);
        Clock::install(clock);
        // The hash outlives a rig. Left over from an earlier test, it could make this test's first
        // picture count as unchanged.
        PixelFaceBaker::resetLastHash();
    }
    void cleanup() { Clock::install(nullptr); }

    // The first tick has no earlier one to measure from, so it counts as 1/30 of a second even
    // though the clock has not moved.
    void theFirstTickStepsOneThirtieth() {
        BotRig rig;
        const double before = rig.behavior().timeUntilBlink;
        rig.tickBehavior();
        QCOMPARE(rig.behavior().timeUntilBlink, before - 1.0 / 30);
    }

    void theFaceFollowsTheGazeAQuarterAtATime() {
        RecordingScene scene;
        BotRig rig;
        rig.setScene(&scene);
        rig.tickBehavior();  // the clock now stands still: only the gaze can ask for a render
        drain(rig);
        rig.behavior().gazeX = 0.5;
        rig.tickBehavior();
        QVERIFY(!rig.state().baking.inFlight);  // the face shows no gaze until the pointer engages
        rig.setMouse(true, 0, 0);
        struct Step { double x; bool renders; };
        // In quarters, rounded to the nearest, these are -4, 0, 0 and 1. Going from 0.05 to 0.1
        // (0.2 to 0.4 quarters) stays at 0 and asks for nothing, while 0.13 (0.52 quarters) rounds
        // up to 1, the value checked after the loop.
        for (const Step step : {Step{-1, true}, Step{0.05, true}, Step{0.1, false}, Step{0.13, true}}) {
            rig.behavior().gazeX = step.x;
            rig.behavior().gazeY = 0;
            rig.tickBehavior();
            QCOMPARE(rig.state().baking.inFlight, step.renders);
            // The render must be back before the next step, or inFlight would still be set from
            // this one.
            drain(rig);
        }
        QCOMPARE(rig.state().face.lastGazeQuant, std::make_pair(1, 0));
    }

    void moodsNeverRepeatTheirEyes() {
        for (QTime time : {QTime(8, 0), QTime(15, 0), QTime(23, 30)}) {
            clock->setWall(QDateTime(QDate(2026, 3, 4), time));
            BotRig rig;
            rig.tickBehavior();
            // The opening mood has rules of its own: neither mirage nor a face with round eyes.
            QVERIFY(rig.state().face.currentMood != Face::mirage);
            QVERIFY(PixelFace::recipe(rig.state().face.currentMood).eye != PixelFace::EyeKind::round);
            for (int i = 0; i < 200; ++i) {
                const Face before = rig.state().face.currentMood;
                const double wait = rig.state().face.nextMoodSwitch - clock->seconds();
                // A mood lasts 7 to 13 seconds; the 1e-9 only absorbs floating-point error.
                // Advancing a microsecond past the wait makes the next tick the one that switches.
                QVERIFY(wait >= 7 - 1e-9 && wait <= 13 + 1e-9);
                clock->advance(wait + 1e-6);
                rig.tickBehavior();
                QVERIFY(PixelFace::recipe(rig.state().face.currentMood).eye != PixelFace::recipe(before).eye);
            }
        }
    }

    void afterSleepyTheNightNeverShowsLiddedEyes() {
        const std::vector<Face> after = BotRig::idleMoodCandidates(TimeOfDay::night, Face::sleepy);
        // Compared as sets, so neither the order of the candidates nor a face listed twice
        // matters.
        QCOMPARE(std::set<Face>(after.begin(), after.end()),
                 (std::set<Face>{Face::lantern, Face::frost, Face::galaxy, Face::mirage, Face::dewdrop, Face::owl,
                                 Face::breeze}));
    }

    void recordingHoldsTheMoodUntilItStops() {
        BotRig rig;
        rig.tickBehavior();
        const Face mood = rig.state().face.currentMood;
        rig.applyListening(true);
        // Longer than the longest wait of 13 seconds, so a switch is overdue and only the
        // recording holds it back. Once recording stops, the next tick switches without the clock
        // moving again.
        clock->advance(20);
        rig.tickBehavior();
        QCOMPARE(rig.state().face.currentMood, mood);
        QCOMPARE(rig.currentFace(), Face::recording);
        rig.applyListening(false);
        rig.tickBehavior();
        QVERIFY(rig.state().face.currentMood != mood);
    }

    void aCopyDuringRecordingWarmsTheRecordingTint() {
        RecordingScene scene;
        BotRig rig;
        QList<FaceBakeInput> inputs;
        std::mutex lock;
        // Replaces the real baker and notes what each render was asked for. It is called off the
        // test's thread, hence the lock around inputs.
        rig.setBakeFunction([&](const FaceBakeInput& input) {
            std::lock_guard guard(lock);
            inputs << input;
            return std::optional<PixelFaceBaker::Output>(PixelFaceBaker::Output{QImage(), true});
        });
        rig.setScene(&scene);
        rig.applyListening(true);
        drain(rig);
        QCOMPARE(scene.materials.last(), HaloTints::material(HaloTint::recording()));
        rig.playCopyAck();
        clock->advance(0.9);  // u = 0.3: full warmth
        rig.tickBehavior();
        QCOMPARE(rig.currentFace(), Face::copied);
        QCOMPARE(rig.resolvedHaloTint(), HaloTint::ack(1, true));
        // Lets any render asked for earlier finish, then asks for a new one, so that the last
        // input is surely the one taken at 0.9 seconds.
        drain(rig);
        rig.refreshFace();
        drain(rig);
        {
            std::lock_guard guard(lock);
            QCOMPARE(inputs.last().face, Face::copied);
            QCOMPARE(inputs.last().t, 0.9);
            QCOMPARE(inputs.last().tint, BotRig::pixelTintAck);
        }
        // 0.9 + 2.2 = 3.1 seconds, just past the acknowledgement's three (0.9 of 3 is the 0.3
        // above). The recording face and tint must come back, as recording is still on.
        clock->advance(2.2);
        rig.tickBehavior();
        QVERIFY(!rig.state().face.copyAckStart);
        QCOMPARE(rig.currentFace(), Face::recording);
        QCOMPARE(scene.materials.last(), HaloTints::material(HaloTint::recording()));
        // The bake function refers to inputs and lock, which are destroyed before the rig, so no
        // render may be running when the slot ends.
        drain(rig);
    }

    void refreshesDuringARenderCoalesceIntoTheNewest() {
        RecordingScene scene;
        BotRig rig;
        rig.setScene(&scene);
        QSemaphore gate;
        QList<double> rendered;
        std::mutex lock;
        rig.setBakeFunction([&](const FaceBakeInput& input) {
            // Holds the first render until the test has asked twice more, so both later requests
            // arrive while it is in flight.
            gate.acquire();
            std::lock_guard guard(lock);
            rendered << input.t;
            return std::optional<PixelFaceBaker::Output>();
        });
        rig.refreshFace();
        QVERIFY(rig.state().baking.inFlight);
        clock->advance(1);
        rig.refreshFace();
        clock->advance(1);
        rig.refreshFace();
        // One permit for each request: if they did not coalesce, the extra render would run and be
        // listed instead of hanging on the gate.
        gate.release(3);
        QTRY_VERIFY(!rig.state().baking.inFlight);
        QTest::qWait(20);
        std::lock_guard guard(lock);
        // The request at 1 second was overtaken by the one at 2 while the first render was held,
        // so only 0 and 2 are rendered.
        QCOMPARE(rendered, (QList<double>{0, 2}));
    }

    void anUnchangedImageIsNotShownAgain() {
        RecordingScene scene;
        BotRig rig;
        rig.setScene(&scene);
        rig.refreshFace();
        drain(rig);
        // The clock has not moved, so this render gives the same picture as the first and must
        // stop short of the scene.
        rig.refreshFace();
        drain(rig);
        QCOMPARE(scene.shown.size(), 1);
        rig.applyListening(true);  // a new tint, a new image
        drain(rig);
        QCOMPARE(scene.shown.size(), 2);
    }

    void nothingRendersBeforeTheModelIsLoaded() {
        RecordingScene scene;
        scene.facePlane = false;
        BotRig rig;
        rig.setScene(&scene);
        rig.refreshFace();
        // No draining is needed: refreshFace() sets inFlight before it returns when it does start
        // a render.
        QVERIFY(!rig.state().baking.inFlight);
    }

    void aQuietBotWritesItsPoseOnceASecond() {
        RecordingScene scene;
        // Without a face plane no face is rendered, which leaves the pose writes as the thing
        // under test.
        scene.facePlane = false;
        BotRig rig;
        rig.setScene(&scene);
        rig.tickBehavior();
        QCOMPARE(rig.preferredTickHz(), 10.0);
        QCOMPARE(scene.breathingWrites, 1);
        for (int i = 0; i < 30; ++i) {
            clock->advance(0.1);
            rig.tickBehavior();
        }
        // One write from the first tick and three from the 30 ticks of 0.1 seconds; a write on
        // each tick would give 31.
        QCOMPARE(scene.breathingWrites, 4);
        // The 1 is the bodyTop that RecordingScene reports. The halo floats 0.4 above it and sways
        // by at most 0.012 with its own spin.
        QVERIFY(std::abs(scene.haloPosition.y() - (1 + 0.4f + 0.012f * std::sin(1.6f * rig.state().halo.selfSpin))) < 1e-5f);
    }

    // A blink ticks at the quick rate to keep its timing, but moves nothing else: the pose is
    // still written once a second.
    void aBlinkKeepsThePoseOnceASecond() {
        RecordingScene scene;
        scene.facePlane = false;
        BotRig rig;
        rig.setScene(&scene);
        rig.tickBehavior();
        int blinkTicks = 0;
        const double start = clock->seconds();
        while (clock->seconds() - start < 9.5) {  // before the idle turn
            clock->advance(1.0 / 30);
            rig.tickBehavior();
            if (rig.state().face.blinkRemaining > 0) {
                ++blinkTicks;
                QCOMPARE(rig.preferredTickHz(), 30.0);
            }
        }
        // Shows that a blink did happen in those 9.5 seconds; without one the limit below would
        // prove nothing.
        QVERIFY(blinkTicks >= 3);
        // The first tick and nine full seconds make about ten writes, with one to spare; the loop
        // itself ticks some 285 times.
        QVERIFY2(scene.breathingWrites <= 11, qPrintable(QString::number(scene.breathingWrites)));
    }

    // The idle turn carries an animated face round the back, where nobody sees it redrawn.
    void aFaceTurnedAwayIsNotRedrawn() {
        PinnedRig pinned(Face::galaxy);
        BotRig& rig = pinned.rig;
        QCOMPARE(rig.currentFace(), Face::galaxy);
        bool sawAway = false, redrawnFacing = false;
        double last = rig.state().face.lastAnimRefresh;
        // 480 ticks are 16 seconds, enough for the ten quiet ones and the turn after them.
        for (int i = 0; i < 30 * 16; ++i) {  // the idle turn comes after ten quiet seconds
            clock->advance(1.0 / 30);
            rig.tickBehavior();
            const bool redrawn = rig.state().face.lastAnimRefresh != last;
            last = rig.state().face.lastAnimRefresh;
            // Turns the forward axis by the spin: z is 1 when the face looks at the viewer and -1
            // at the back, so below -0.5 it is more than 120 degrees away.
            if (rig.spin().state().spinOrientation.rotatedVector(QVector3D(0, 0, 1)).z() < -0.5f) {
                sawAway = true;
                QVERIFY(!redrawn);
            } else if (rig.spin().state().autoSpinning && redrawn) {
                redrawnFacing = true;
            }
        }
        // Both must have been seen, or the check inside the loop could pass without a turn or with
        // a face that never redraws.
        QVERIFY(sawAway);
        QVERIFY(redrawnFacing);
    }

    // The idle turn is the bot's own gesture: drawn at its own slower pace with the face still
    // redrawn once a second, until the user comes near and everything goes to the quick rate.
    void theIdleTurnKeepsItsOwnPace() {
        PinnedRig pinned(Face::galaxy);
        BotRig& rig = pinned.rig;
        const double start = clock->seconds();
        while (!rig.spin().state().autoSpinning) {
            // Time moves by the interval the rig asks for, as it would with a driver that obeys
            // preferredTickHz(), so the tick counts below reflect the rig's own pace.
            clock->advance(1.0 / rig.preferredTickHz());
            rig.tickBehavior();
            // Ends the test if the turn never starts, where the loop would otherwise run for good.
            QVERIFY(clock->seconds() - start < 30);
        }
        int refreshes = 0, turnTicks = 0;
        double last = rig.state().face.lastAnimRefresh;
        while (rig.spin().state().autoSpinning) {
            // A blink raises the rate to 30 for its own timing, so the turn's pace is checked only
            // between blinks.
            if (rig.state().face.blinkRemaining <= 0) QCOMPARE(rig.preferredTickHz(), BotRig::idleTurnHz);
            clock->advance(1.0 / rig.preferredTickHz());
            rig.tickBehavior();
            ++turnTicks;
            if (rig.state().face.lastAnimRefresh != last) ++refreshes;
            last = rig.state().face.lastAnimRefresh;
        }
        QVERIFY2(turnTicks >= 30 && turnTicks <= 45, qPrintable(QString::number(turnTicks)));
        QVERIFY2(refreshes <= 2, qPrintable(QString::number(refreshes)));

        // Another turn, and the pointer arrives halfway through it.
        while (!rig.spin().state().autoSpinning) {
            clock->advance(1.0 / rig.preferredTickHz());
            rig.tickBehavior();
        }
        clock->advance(0.9);
        // The rate must rise on the very tick that follows the pointer's arrival, not when the
        // turn is over.
        rig.setMouse(true, 0.3, 0.1);
        rig.tickBehavior();
        QCOMPARE(rig.preferredTickHz(), 30.0);
        QVERIFY(!rig.state().pacing.idleTurn);
    }

    void aRevSpinShowsItsFaceAndBlinks() {
        BotRig rig;
        rig.tickBehavior();
        // Three revs 0.2 seconds apart are enough for the first spin level. A single tick after
        // them must bring the level, the ember face, the blink and the quick rate together.
        for (int i = 0; i < 3; ++i) {
            clock->advance(0.2);
            rig.addRev();
        }
        clock->advance(1.0 / 30);
        rig.tickBehavior();
        QCOMPARE(rig.spin().state().spinFaceLevel, 1);
        QVERIFY(rig.state().face.spinExcited);
        QCOMPARE(rig.currentFace(), Face::ember);
        QVERIFY(rig.state().face.blinkRemaining > 0);
        QCOMPARE(rig.preferredTickHz(), 30.0);
    }
};

QTEST_GUILESS_MAIN(RigTest)
#include "test_rig.moc"
