/*
 * Decides where the bot looks, which face it wears and when it blinks, advanced by the elapsed
 * time `dt`. `updateMode` picks the mode, expression and gaze target; `applyGazeSmoothing` then
 * moves the actual gaze towards that target at a speed set by the mode. Blinking runs on timers of
 * its own, whatever the mode.
 */
#include "bot/BotBehavior.h"

#include "bot/TimeOfDay.h"
#include "core/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

double uniform(double a, double b) { return a + (b - a) * Clock::shared().random(); }
bool chance(double p) { return Clock::shared().random() < p; }
// `std::clamp` lets NaN through, and a NaN gaze would never recover because each step builds on
// the last.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }
double clampUnit(double v) { return std::clamp(finiteOrZero(v), -1.0, 1.0); }

}  // namespace

using FaceTextures::EyeExpression;
using FaceTextures::MouthShape;

BotBehavior::BotBehavior() {
    idleActionTimer = uniform(1.5, 4);
    timeUntilBlink = uniform(3.5, 6.5);
    enterIdle(true);
}

void BotBehavior::enterIdle(bool pickNewTargetNow) {
    mode = Mode::idle;
    eye = EyeExpression::neutral;
    mouth = MouthShape::neutral;
    idleActionTimer = uniform(1.5, 4);
    if (pickNewTargetNow) pickIdleGlanceTarget();
}

void BotBehavior::pickIdleGlanceTarget() {
    targetX = std::clamp(uniform(-0.8, 0.8), -1.0, 1.0);
    targetY = std::clamp(uniform(-0.5, 0.7), -1.0, 1.0);
}

void BotBehavior::updateMode(double dt, bool mouseEngaged, double mouseDirX, double mouseDirY) {
    // The mouse overrides every other mode at once, cutting a thought or an emote short.
    if (mouseEngaged) {
        mode = Mode::tracking;
        targetX = clampUnit(mouseDirX);
        targetY = clampUnit(mouseDirY);
        eye = EyeExpression::curious;
        mouth = MouthShape::neutral;
        return;
    }
    switch (mode) {
    case Mode::idle: tickIdleDirector(dt); break;
    case Mode::tracking:
        // The target is left alone, so the bot goes on looking where the mouse last was until the
        // timer runs out.
        mode = Mode::linger;
        modeTimer = uniform(2, 2.8);
        eye = EyeExpression::neutral;
        mouth = MouthShape::neutral;
        break;
    case Mode::linger:
    case Mode::thinking:
    case Mode::emoting:
        modeTimer -= dt;
        if (modeTimer <= 0) enterIdle(true);
        break;
    }
}

void BotBehavior::tickIdleDirector(double dt) {
    idleActionTimer -= dt;
    if (idleActionTimer > 0) return;
    idleActionTimer = uniform(1.5, 4);
    const double r = Clock::shared().random();
    // One draw splits three ways: 62% a new glance, 18% thinking, 20% an emote. A draw of 0.7
    // means thinking.
    if (r < 0.62) {
        pickIdleGlanceTarget();
        eye = EyeExpression::neutral;
        mouth = MouthShape::neutral;
    } else if (r < 0.8) {
        mode = Mode::thinking;
        modeTimer = uniform(1.5, 3);
        // Size and side are drawn separately, so a thinking look is always at least 0.3 off
        // centre.
        const double magnitude = uniform(0.3, 0.7);
        targetX = chance(0.5) ? magnitude : -magnitude;
        targetY = uniform(0.35, 0.7);
        eye = EyeExpression::thinking;
        mouth = MouthShape::small;
    } else {
        mode = Mode::emoting;
        modeTimer = uniform(0.8, 1.6);
        pickIdleGlanceTarget();
        applyRandomEmote();
    }
}

void BotBehavior::applyRandomEmote() {
    const TimeOfDay time = TimeOfDays::current(Clock::shared().wallNow());
    const auto pool = TimeOfDays::emoteEyePool(time);
    // The upper bound is inclusive, hence the - 1; the pool must not be empty.
    eye = pool[Clock::shared().randomInt(0, int(pool.size()) - 1)];
    switch (eye) {
    case EyeExpression::curious: mouth = chance(0.5) ? MouthShape::surprise : MouthShape::smile; break;
    case EyeExpression::happy: {
        static constexpr MouthShape happy[] = {MouthShape::grin, MouthShape::smile, MouthShape::cat};
        mouth = happy[Clock::shared().randomInt(0, 2)];
        break;
    }
    case EyeExpression::thinking: mouth = MouthShape::small; break;
    default:
        mouth = (time == TimeOfDay::night || time == TimeOfDay::lateNight) ? MouthShape::small : MouthShape::smile;
        break;
    }
}

void BotBehavior::applyGazeSmoothing(double dt) {
    // Covers a share of the remaining distance: a `dt` of 0.02 gives 0.18 while tracking and 0.08
    // otherwise. The cap at 1 makes a long pause land on the target instead of shooting past it.
    const double k = std::min(dt * (mode == Mode::tracking ? 9 : 4), 1.0);
    gazeX = clampUnit(gazeX + k * (targetX - gazeX));
    gazeY = clampUnit(gazeY + k * (targetY - gazeY));
}

bool BotBehavior::updateBlink(double dt) {
    // A negative value means no second blink is due.
    if (pendingDoubleBlink >= 0) {
        pendingDoubleBlink -= dt;
        if (pendingDoubleBlink <= 0) {
            pendingDoubleBlink = -1;
            return true;
        }
    }
    timeUntilBlink -= dt;
    if (timeUntilBlink <= 0) {
        timeUntilBlink = uniform(3.5, 6.5);
        // The first 0.18 is the probability, the second the delay. That delay is far shorter than
        // the 3.5 minimum between ordinary blinks, so the pair stays close together.
        if (pendingDoubleBlink < 0 && chance(0.18)) pendingDoubleBlink = 0.18;
        return true;
    }
    return false;
}
