/*
 * Steps a spin through time: calls for taps, drags and holds only change the shared SpinState, and
 * integrate() turns it into an orientation once a tick. Each tick either the tap-driven spin or
 * the idle motion runs, chosen by fidgetPhase, so the two do not compete for spinOrientation. Taps
 * lead from idle to spinning, a slow tap or a calm to settling, and arrival at a whole turn back
 * to idle. Face level and body swell are derived separately, through updateFaceLevel() and
 * easeRevPulse().
 */
#include "bot/SpinPhysics.h"

#include "bot/Quaternions.h"
#include "core/Clock.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float twoPi = 2 * std::numbers::pi_v<float>;
constexpr const SpinTuning& k = SpinPhysics::tuning;
constexpr int topLevel = int(k.levelSpeeds.size()) - 1;
// The tilt spring, critically damped: its stiffness and its damping.
constexpr float tiltStiffness = k.tiltOmega * k.tiltOmega;
constexpr float tiltDamping = 2 * k.tiltOmega;

float smoothstep(float u) { return u * u * (3 - 2 * u); }
}  // namespace

SpinPhysics::SpinPhysics(double now) { s_.nextAutoSpinAt = now + k.autoSpinInterval; }

SpinPhysics::SpinPhysics(const SpinState& from) : s_(from) {}

bool SpinPhysics::addRev(double now) {
    if (s_.fidgetPhase != FidgetPhase::idle) {
        // A quick tap also revives a spin that is already settling. A slow one leaves lastRevTime
        // alone, so the tap after it cannot count as quick either.
        if (now - s_.lastRevTime < k.revUpWindow) {
            s_.lastRevTime = now;
            s_.revLevel += 1;
            s_.fidgetPhase = FidgetPhase::spinning;
            s_.calming = false;
            // The third tap ignites at level 0, so the fourth gives n = 1 and a target of 1.9
            // turns a second, with a swell of 1.095. From the fifth on n stays at 2.
            const int n = std::clamp(s_.revLevel - k.tapsToStart, 0, topLevel);
            s_.spinVelTarget = s_.spinSign * k.levelSpeeds[n] * k.baseSpeed;
            s_.revPulse = k.revPulse + k.revPulsePerLevel * n;
            s_.nextAutoSpinAt = now + k.autoSpinInterval;
        } else if (s_.fidgetPhase == FidgetPhase::spinning) {
            s_.calming = false;
            beginSettle();
            s_.revPulse = k.settlePulse;
        }
        return true;
    }

    // A gap over 0.45 s makes this tap the first of a new run. The first two taps return false, so
    // they are not consumed.
    if (now - s_.lastRevTime > k.ignitionWindow && s_.revLevel != 0) s_.revLevel = 0;
    s_.lastRevTime = now;
    s_.revLevel += 1;
    if (s_.revLevel < k.tapsToStart) return false;

    s_.spinSign = k.spinDir;
    s_.spinTheta = 0;
    s_.spinVel = 0;
    s_.spinVelTarget = s_.spinSign * k.levelSpeeds[0] * k.baseSpeed;
    s_.tiltAzimuth = float(twoPi * Clock::shared().random());
    s_.fidgetPhase = FidgetPhase::spinning;
    s_.calming = s_.autoSpinning = s_.isDraggingSpin = false;
    s_.spinAngVel = {};
    s_.revPulse = k.ignitionPulse;
    s_.nextAutoSpinAt = now + k.autoSpinInterval;
    return true;
}

// Picks the whole turn to stop on: where the spin would coast to at the close rate, at least a
// little way ahead in its own direction, and the rate that reaches it from the present speed.
void SpinPhysics::beginSettle() {
    s_.fidgetPhase = FidgetPhase::settling;
    const float c = s_.calming ? k.calmOmega : k.stopRate;
    // At a standstill there is no direction to coast in, and the rate below would come out as
    // zero, so the nearest whole turn is taken.
    if (std::abs(s_.spinVel) < 0.001f) {
        s_.settleTarget = std::round(s_.spinTheta / twoPi) * twoPi;
        s_.stopRateActual = c;
        return;
    }
    // Closing at rate c covers spinVel / c in all. From -10 rad at -6.28 rad/s and c = 3 the coast
    // ends near -12.09, which rounds to -12.57, two turns.
    float f = std::round((s_.spinVel / c + s_.spinTheta) / twoPi) * twoPi;
    float g = f - s_.spinTheta;
    // Rounding can pick a turn behind the spin or almost under it. It lies at most half a turn
    // behind the coast's end, so one turn more is always ahead.
    if (s_.spinVel * g <= 0 || std::abs(g) < k.minSettleTravel) {
        f += twoPi * (s_.spinVel > 0 ? 1.0f : -1.0f);
        g = f - s_.spinTheta;
    }
    s_.settleTarget = f;
    // A settle moves at distance times rate, so this rate carries on at the present speed unless
    // it is clamped. In the example above it is 6.28 / 2.57, about 2.45.
    s_.stopRateActual = std::clamp(s_.spinVel / g, k.minStopRate, k.maxStopRate);
}

// calming must be set before beginSettle(), which reads it to choose the gentler rate. The idle
// check keeps a resting bot from entering a settle.
void SpinPhysics::calmToFront() {
    if (s_.fidgetPhase == FidgetPhase::idle) return;
    s_.calming = true;
    beginSettle();
}

int SpinPhysics::spinLevel() const {
    switch (s_.fidgetPhase) {
    case FidgetPhase::idle: return 0;
    case FidgetPhase::spinning: return std::clamp(s_.revLevel - k.tapsToStart, 0, topLevel) + 1;
    case FidgetPhase::settling: {
        // Falling through the levels halfway between their speeds; below half the first, none.
        const auto& v = k.levelSpeeds;
        const float turns = std::abs(s_.spinVel) / twoPi;
        // The limits come to 2.5, 1.45 and 0.45 turns a second, so a settle passing 2 turns a
        // second shows level 2.
        if (turns >= (v[1] + v[2]) / 2) return 3;
        if (turns >= (v[0] + v[1]) / 2) return 2;
        if (turns >= 0.45f * v[0]) return 1;
        return 0;
    }
    }
    return 0;
}

std::optional<int> SpinPhysics::updateFaceLevel() {
    int level = spinLevel();
    // A settle whose rate was raised to the minimum can speed up: 6.4 rad at 0.8 is 0.81 turns a
    // second, level 1, even if 0 was showing.
    if (s_.fidgetPhase == FidgetPhase::settling) level = std::min(level, s_.spinFaceLevel);
    if (level == s_.spinFaceLevel) return std::nullopt;
    s_.spinFaceLevel = level;
    return level;
}

float SpinPhysics::easeRevPulse(double dtc) {
    // The cap at 1 lands a long tick exactly on size instead of past it. A 0.033 s tick takes 1.09
    // to about 1.051.
    s_.revPulse += std::min(k.pulseEase * float(dtc), 1.0f) * (1 - s_.revPulse);
    return s_.revPulse;
}

void SpinPhysics::integrate(double now, double dtc, bool userBusy) {
    // Orientation counts too: a bot left turned by a drag keeps putting the auto-spin off, even
    // when it no longer moves.
    const bool eligible = !userBusy && !s_.isDraggingSpin && s_.spinAngVel.length() < k.restAngularSpeed &&
                          Quaternions::rotationAngle(s_.spinOrientation) < k.restAngle &&
                          s_.fidgetPhase == FidgetPhase::idle;
    // Each tick that is not quiet moves the deadline on, so the ten seconds run from the last
    // disturbance. Once started, the turn is not stopped by userBusy.
    if (!s_.autoSpinning) {
        if (now > s_.nextAutoSpinAt) {
            if (eligible) {
                s_.autoSpinning = true;
                s_.autoSpinStart = now;
            } else {
                s_.nextAutoSpinAt = now + k.autoSpinInterval;
            }
        } else if (!eligible) {
            s_.nextAutoSpinAt = now + k.autoSpinInterval;
        }
    }

    const float dt = float(dtc);
    if (s_.fidgetPhase != FidgetPhase::idle)
        integrateRevSpin(now, dt);
    else
        integrateIdle(now, dt);
}

// A tap-driven spin: revving towards its level's speed, or closing on its whole turn.
void SpinPhysics::integrateRevSpin(double now, float dt) {
    s_.tiltVel += (-tiltStiffness * s_.tiltAngle - tiltDamping * s_.tiltVel) * dt;
    s_.tiltAngle += s_.tiltVel * dt;
    s_.tiltAzimuth += s_.spinSign * k.tiltPrecess * dt;
    if (s_.fidgetPhase == FidgetPhase::spinning) {
        s_.spinVel += std::min(k.spinAccelK * dt, 1.0f) * (s_.spinVelTarget - s_.spinVel);
        s_.spinTheta += s_.spinVel * dt;
    } else {
        // The capped fraction cannot overshoot the target. The speed is then read back from the
        // distance left, which is what spinLevel() and a repeated beginSettle() work from.
        s_.spinTheta += (s_.settleTarget - s_.spinTheta) * std::min(s_.stopRateActual * dt, 1.0f);
        s_.spinVel = (s_.settleTarget - s_.spinTheta) * s_.stopRateActual;
        // The approach is exponential and would never quite arrive, so the last 0.006 rad is
        // snapped. The target is a whole turn, so the identity orientation shows the same pose.
        if (std::abs(s_.settleTarget - s_.spinTheta) < k.settleThetaEps) {
            s_.spinTheta = s_.settleTarget;
            s_.spinVel = s_.tiltAngle = s_.tiltVel = 0;
            s_.fidgetPhase = FidgetPhase::idle;
            s_.revLevel = 0;
            s_.calming = false;
            s_.spinTheta = std::fmod(s_.spinTheta, twoPi);
            s_.spinOrientation = QQuaternion();
            s_.nextAutoSpinAt = now + k.autoSpinInterval;
            return;
        }
    }
    const QQuaternion tilt =
        Quaternions::axisAngle({std::cos(s_.tiltAzimuth), 0, std::sin(s_.tiltAzimuth)}, s_.tiltAngle);
    s_.spinOrientation = tilt * Quaternions::ry(s_.spinTheta);
}

// No tap-driven spin: the turn on its own, or the coast after a drag.
void SpinPhysics::integrateIdle(double now, float dt) {
    if (s_.autoSpinning) {
        const float g = float(std::min((now - s_.autoSpinStart) / k.autoSpinDuration, 1.0));
        // smoothstep starts and ends at zero speed: a quarter of the way through the time the bot
        // has turned about 56°, halfway through 180°.
        s_.spinOrientation = Quaternions::ry(twoPi * smoothstep(g));
        if (g >= 1) {
            s_.autoSpinning = false;
            s_.spinOrientation = QQuaternion();
            s_.nextAutoSpinAt = now + k.autoSpinInterval;
        }
    } else if (!s_.isDraggingSpin && s_.spinAngVel.length() > 1e-4f) {
        const float w = s_.spinAngVel.length();
        const float angle = w * dt;
        const QQuaternion r = angle != 0 ? Quaternions::axisAngle(s_.spinAngVel / w, angle) : QQuaternion();
        // Multiplying on the left turns about fixed axes, not the bot's own. Normalising stops
        // rounding errors from building up over many ticks.
        s_.spinOrientation = Quaternions::normalisedOrIdentity(r * s_.spinOrientation);
        // Decay by elapsed time gives the same coast at any tick rate: 22 rad/s falls to 11 after
        // 0.9 s.
        s_.spinAngVel *= std::exp2(-dt / k.spinHalfLife);
        if (s_.spinAngVel.length() < k.restAngularSpeed) s_.spinAngVel = {};
    }
}

// spinOrientation is kept, so a drag takes over from the pose the spin had reached.
void SpinPhysics::stopRevSpin() {
    s_.fidgetPhase = FidgetPhase::idle;
    s_.spinVel = s_.tiltAngle = s_.tiltVel = 0;
    s_.calming = false;
    s_.revLevel = 0;
}

// tx and ty are positions along the drag, not steps. The first call only notes them and turns
// nothing; after that, 50 points across give 0.6 rad about the up axis.
void SpinPhysics::dragSpin(float tx, float ty) {
    if (s_.fidgetPhase != FidgetPhase::idle) stopRevSpin();
    float a = 0, b = 0;
    if (s_.isDraggingSpin) {
        a = (tx - s_.lastDragX) * k.spinPerPoint;
        b = (ty - s_.lastDragY) * k.spinPerPoint;
    }
    s_.lastDragX = tx;
    s_.lastDragY = ty;
    s_.isDraggingSpin = true;
    s_.spinAngVel = {};
    s_.spinOrientation =
        Quaternions::normalisedOrIdentity(Quaternions::ry(a) * Quaternions::rx(b) * s_.spinOrientation);
}

// The release velocity is in points a second, so it turns at the drag's own rate.
void SpinPhysics::endDragSpin(float velX, float velY) {
    s_.isDraggingSpin = false;
    s_.spinAngVel = QVector3D(velY * k.spinPerPoint, velX * k.spinPerPoint, 0);
    const float length = s_.spinAngVel.length();
    // Scaling the whole vector caps the speed but keeps the axis of the throw.
    if (length > k.spinMaxVel) s_.spinAngVel *= k.spinMaxVel / length;
}

// The rev state is untouched, so a tap-driven spin writes its own orientation again on the next
// tick.
void SpinPhysics::forceUprightAndHalo(double now) {
    s_.spinAngVel = {};
    s_.isDraggingSpin = s_.autoSpinning = false;
    s_.spinOrientation = QQuaternion();
    s_.nextAutoSpinAt = now + k.autoSpinInterval;
}
