#include "bot/SpinPhysics.h"

#include "bot/Quaternions.h"
#include "core/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float twoPi = 2 * std::numbers::pi_v<float>;
float smoothstep(float u) { return u * u * (3 - 2 * u); }
}  // namespace

SpinPhysics::SpinPhysics(double now) : nextAutoSpinAt(now + 10) {}

bool SpinPhysics::addRev(double now) {
    if (fidgetPhase != FidgetPhase::idle) {
        if (now - lastRevTime < revUpWindow) {
            lastRevTime = now;
            revLevel += 1;
            fidgetPhase = FidgetPhase::spinning;
            calming = false;
            const int n = std::clamp(revLevel - tapsToStart, 0, spinMaxLevel - 1);
            spinVelTarget = spinSign * levelSpeeds[n] * baseSpeed;
            revPulse = 1.07f + 0.025f * n;
            nextAutoSpinAt = now + 10;
        } else if (fidgetPhase == FidgetPhase::spinning) {
            calming = false;
            beginSettle();
            revPulse = 1.06f;
        }
        return true;
    }

    if (now - lastRevTime > ignitionWindow && revLevel != 0) revLevel = 0;
    lastRevTime = now;
    revLevel += 1;
    if (revLevel < tapsToStart) return false;

    spinSign = spinDir;
    spinTheta = 0;
    spinVel = 0;
    spinVelTarget = spinSign * levelSpeeds[0] * baseSpeed;
    tiltRaw = 0;
    tiltAzimuth = float(twoPi * Clock::shared().random());
    fidgetPhase = FidgetPhase::spinning;
    calming = autoSpinning = resettingSpin = isDraggingSpin = false;
    spinAngVel = {};
    holdOrientation = false;
    revPulse = 1.09f;
    nextAutoSpinAt = now + 10;
    return true;
}

void SpinPhysics::beginSettle() {
    fidgetPhase = FidgetPhase::settling;
    const float c = calming ? calmOmega : stopRate;
    if (std::abs(spinVel) < 0.001f) {
        settleTarget = std::round(spinTheta / twoPi) * twoPi;
        stopRateActual = c;
        return;
    }
    float f = std::round((spinVel / c + spinTheta) / twoPi) * twoPi;
    float g = f - spinTheta;
    if (spinVel * g <= 0 || std::abs(g) < 0.3f) {
        f += twoPi * (spinVel > 0 ? 1.0f : -1.0f);
        g = f - spinTheta;
    }
    settleTarget = f;
    stopRateActual = std::clamp(spinVel / g, 0.8f, 8.0f);
}

void SpinPhysics::calmToFront() {
    if (fidgetPhase == FidgetPhase::idle) return;
    calming = true;
    beginSettle();
}

int SpinPhysics::spinLevel() const {
    switch (fidgetPhase) {
    case FidgetPhase::idle: return 0;
    case FidgetPhase::spinning: return std::clamp(revLevel - 3, 0, 2) + 1;
    case FidgetPhase::settling: {
        const float v = std::abs(spinVel) / twoPi;
        if (v >= (levelSpeeds[1] + levelSpeeds[2]) / 2) return 3;
        if (v >= (levelSpeeds[0] + levelSpeeds[1]) / 2) return 2;
        if (v >= 0.45f * levelSpeeds[0]) return 1;
        return 0;
    }
    }
    return 0;
}

std::optional<int> SpinPhysics::updateFaceLevel() {
    int level = spinLevel();
    if (fidgetPhase == FidgetPhase::settling) level = std::min(level, spinFaceLevel);
    if (level == spinFaceLevel) return std::nullopt;
    spinFaceLevel = level;
    return level;
}

void SpinPhysics::integrate(double now, double dtc, bool userBusy) {
    const bool eligible = !userBusy && !isDraggingSpin && !resettingSpin && spinAngVel.length() < 0.05f &&
                          Quaternions::rotationAngle(spinOrientation) < 0.05f && fidgetPhase == FidgetPhase::idle;
    if (!autoSpinning) {
        if (now > nextAutoSpinAt) {
            if (eligible) {
                autoSpinning = true;
                autoSpinStart = now;
            } else {
                nextAutoSpinAt = now + 10;
            }
        } else if (!eligible) {
            nextAutoSpinAt = now + 10;
        }
    }

    const float dt = float(dtc);
    if (fidgetPhase != FidgetPhase::idle) {
        tiltVel += (-42.25f * tiltAngle - 13 * tiltVel) * dt;
        tiltAngle += tiltVel * dt;
        tiltAzimuth += spinSign * tiltPrecess * dt;
        if (fidgetPhase == FidgetPhase::spinning) {
            spinVel += std::min(spinAccelK * dt, 1.0f) * (spinVelTarget - spinVel);
            spinTheta += spinVel * dt;
        } else {
            spinTheta += (settleTarget - spinTheta) * std::min(stopRateActual * dt, 1.0f);
            spinVel = (settleTarget - spinTheta) * stopRateActual;
            if (std::abs(settleTarget - spinTheta) < settleThetaEps) {
                spinTheta = settleTarget;
                spinVel = tiltAngle = tiltVel = tiltRaw = 0;
                fidgetPhase = FidgetPhase::idle;
                revLevel = 0;
                calming = false;
                spinTheta = std::fmod(spinTheta, twoPi);
                spinOrientation = QQuaternion();
                nextAutoSpinAt = now + 10;
            }
        }
        if (fidgetPhase != FidgetPhase::idle) {
            const QQuaternion tilt =
                Quaternions::axisAngle({std::cos(tiltAzimuth), 0, std::sin(tiltAzimuth)}, tiltAngle);
            spinOrientation = tilt * Quaternions::ry(spinTheta);
        }
        return;
    }

    if (autoSpinning) {
        const float g = float(std::min((now - autoSpinStart) / autoSpinDuration, 1.0));
        spinOrientation = Quaternions::ry(twoPi * smoothstep(g));
        if (g >= 1) {
            autoSpinning = false;
            spinOrientation = QQuaternion();
            nextAutoSpinAt = now + 10;
        }
    } else if (!isDraggingSpin && spinAngVel.length() > 1e-4f) {
        const float w = spinAngVel.length();
        const float angle = w * dt;
        const QQuaternion R = angle != 0 ? Quaternions::axisAngle(spinAngVel / w, angle) : QQuaternion();
        spinOrientation = Quaternions::normalisedOrIdentity(R * spinOrientation);
        spinAngVel *= std::exp2(-dt / spinHalfLife);
        if (spinAngVel.length() < 0.05f) spinAngVel = {};
    }
}

void SpinPhysics::stopRevSpin() {
    fidgetPhase = FidgetPhase::idle;
    spinVel = tiltAngle = tiltVel = tiltRaw = 0;
    calming = false;
    revLevel = 0;
}

void SpinPhysics::dragSpin(float tx, float ty) {
    if (fidgetPhase != FidgetPhase::idle) stopRevSpin();
    float a = 0, b = 0;
    if (isDraggingSpin) {
        a = (tx - lastDragX) * spinPerPoint;
        b = (ty - lastDragY) * spinPerPoint;
    }
    lastDragX = tx;
    lastDragY = ty;
    isDraggingSpin = true;
    holdOrientation = true;
    resettingSpin = false;
    spinAngVel = {};
    spinOrientation = Quaternions::normalisedOrIdentity(Quaternions::ry(a) * Quaternions::rx(b) * spinOrientation);
}

void SpinPhysics::endDragSpin(float velX, float velY) {
    isDraggingSpin = false;
    spinAngVel = QVector3D(velY * 0.012f, velX * 0.012f, 0);
    const float length = spinAngVel.length();
    if (length > spinMaxVel) spinAngVel *= spinMaxVel / length;
}

void SpinPhysics::forceUprightAndHalo(double now) {
    spinAngVel = {};
    isDraggingSpin = holdOrientation = autoSpinning = resettingSpin = false;
    spinOrientation = QQuaternion();
    nextAutoSpinAt = now + 10;
}
