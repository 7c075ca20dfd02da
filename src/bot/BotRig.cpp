#include "bot/BotRig.h"

#include "bot/Quaternions.h"
#include "bot/face/FaceGrid.h"
#include "core/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;
constexpr double ackSeconds = 3;
}  // namespace

BotRig::BotRig(QObject* parent)
    : QObject(parent),
      animStart(Clock::shared().seconds()),
      spin(animStart),
      faceStart(animStart),
      faceGridCols(PixelFace::gridCols()),
      bake_(&PixelFaceBaker::bake) {}

BotRig::~BotRig() = default;

void BotRig::setScene(RigScene* scene) { scene_ = scene; }

void BotRig::setBakeFunction(BakeFunction bake) { bake_ = std::move(bake); }

double BotRig::now() const { return Clock::shared().seconds(); }

bool BotRig::ackActive(double t) const { return copyAckStart && t - *copyAckStart < ackSeconds; }

void BotRig::applyListening(bool listening) {
    if (listening == isRecordingNow) return;
    isRecordingNow = listening;
    applyHaloTint(resolvedHaloTint());
    refreshFace();
}

void BotRig::setMouse(bool engaged, double dirX, double dirY) {
    mouseEngaged = engaged;
    mouseDirX = dirX;
    mouseDirY = dirY;
}

void BotRig::applyAudio(float level, bool isActive) {
    audioLevel = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    audioActive = isActive;
}

bool BotRig::addRev() { return spin.addRev(now()); }
void BotRig::calmToFront() { spin.calmToFront(); }
void BotRig::dragSpin(float tx, float ty) { spin.dragSpin(tx, ty); }
void BotRig::endDragSpin(float velX, float velY) { spin.endDragSpin(velX, velY); }
void BotRig::forceUprightAndHalo() { spin.forceUprightAndHalo(now()); }

void BotRig::startBlink() {
    if (blinkRemaining <= 0) blinkRemaining = blinkCloseDuration;
}

void BotRig::tickBehavior() {
    // 1. The clock.
    const double t = now();
    const double dt = firstTick_ ? 1.0 / 30 : t - lastTick;
    firstTick_ = false;
    lastTick = t;

    // 2. In the slow mode transforms are written once a second.
    bool beat = true;
    if (preferredTickHz < 30) {
        beat = t - lastIdleBeat >= 1;
        if (beat) lastIdleBeat = t;
    } else {
        lastIdleBeat = t;
    }
    idleWriteBeat = beat;

    // 3. Attention and blinking.
    const double dtc = std::min(dt, 0.05);
    bool blinkEdge = false;
    if (dtc > 0) {
        behavior.updateMode(dtc, mouseEngaged, mouseDirX, mouseDirY);
        behavior.applyGazeSmoothing(dtc);
        blinkEdge = behavior.updateBlink(dtc);
    }

    // 4–5. Breathing and bob.
    if (beat && scene_) scene_->setBreathingScale(float(1 + 0.012 * (0.5 - 0.5 * std::cos(pi * (t - animStart) / 1.8))));
    const double bob = std::sin(pi * (t - animStart) / 1.6);

    // 6. The halo's idle motion.
    updateHaloIdle(dtc, beat);

    // 7. The face follows the gaze a quarter unit at a time.
    const std::pair<int, int> q{int(std::lround(behavior.gazeX * 4)), int(std::lround(behavior.gazeY * 4))};
    if (q != lastGazeQuant) {
        lastGazeQuant = q;
        refreshFace();
    }

    // 8. Halo tint.
    if (ackActive(t)) {
        applyHaloTint(resolvedHaloTint());
        lastHaloResync = t;
    } else if (copyAckStart) {
        copyAckStart.reset();
        applyHaloTint(resolvedHaloTint());
        lastHaloResync = t;
        refreshFace();
    } else if (t - lastHaloResync > 1) {
        applyHaloTint(resolvedHaloTint());
        lastHaloResync = t;
    }

    // 9. Spin and tilt, drag inertia, auto-spin.
    spin.integrate(t, dtc, isRecordingNow || mouseEngaged);

    // 10. The spin's face level.
    const int levelBefore = spin.spinFaceLevel;
    if (const std::optional<int> level = spin.updateFaceLevel()) {
        spinExcited = *level > 0;
        if (levelBefore == 0 && *level > 0) startBlink();
        refreshFace();
    }

    // 11–13. Pose and scale.
    const bool swayHeld = spinExcited || spin.spinAngVel.length() > 3 || spin.isDraggingSpin;
    const float k = swayHeld ? 0 : 1;
    if (beat && scene_) {
        scene_->setBodyPose(spin.spinOrientation * Quaternions::ry(float(behavior.gazeX * 0.1 * k)) *
                                Quaternions::rx(float(-behavior.gazeY * 0.05 * k)),
                            QVector3D(0, float(0.1 * bob), 0));
    }
    spin.revPulse += std::min(13 * float(dtc), 1.0f) * (1 - spin.revPulse);
    if (beat && scene_) scene_->setBodyScale(hoverScale * pressScale * spin.revPulse);

    // 14. Blinking.
    if (blinkEdge && blinkRemaining <= 0) {
        blinkRemaining = blinkCloseDuration;
        refreshFace();
    } else if (blinkRemaining > 0) {
        blinkRemaining -= dtc;
        if (blinkRemaining <= 0) {
            blinkRemaining = 0;
            refreshFace();
            if (behavior.eye != currentEye) {
                currentEye = behavior.eye;
                refreshFace();
            }
        }
    } else if (behavior.eye != currentEye) {
        currentEye = behavior.eye;
        refreshFace();
    }

    // 15. Mouth.
    const FaceTextures::MouthShape mouth = isRecordingNow ? FaceTextures::MouthShape::open : behavior.mouth;
    if (mouth != currentMouth) {
        currentMouth = mouth;
        refreshFace();
    }

    // 16. Idle mood rotation.
    rotateIdleMood(t);

    // 17. Animated faces, at most 22 renders a second (once a second in the slow mode).
    if (PixelFace::recipe(currentFace()).idle != PixelFace::IdleKind::none) {
        const bool due = preferredTickHz >= 30 ? t - lastAnimRefresh >= 1 / animHz : beat;
        if (due) {
            lastAnimRefresh = t;
            refreshFace();
        }
    }

    // 18. Talking: the mouth toggles every seventh of a second.
    const bool talking = isRecordingNow || (audioActive && audioLevel > 0.05f);
    const bool open = talking && static_cast<long long>(std::floor(t * 7)) % 2 == 0;
    if (open != talkOpen) {
        talkOpen = open;
        refreshFace();
    }

    // 19. Tick rate.
    const bool lively = mouseEngaged || isRecordingNow || audioActive || spin.fidgetPhase != FidgetPhase::idle ||
                        spin.autoSpinning || spin.isDraggingSpin || spin.resettingSpin ||
                        spin.spinAngVel.length() > 0.05f || blinkRemaining > 0 || ackActive(t);
    preferredTickHz = lively ? 30 : 10;
}

void BotRig::captureHaloRest(const HaloRest& rest) {
    haloDefaultOrientation = rest.worldOrientation;
    // The ring's normal is its thinnest local axis (ties: X, then Z, then Y).
    const QVector3D e = rest.localExtents;
    QVector3D axis(1, 0, 0);
    float smallest = e.x();
    if (e.z() < smallest) {
        axis = {0, 0, 1};
        smallest = e.z();
    }
    if (e.y() < smallest) axis = {0, 1, 0};
    const QVector3D n = haloDefaultOrientation.rotatedVector(axis).normalized();
    haloFlatten = Quaternions::shortestArcToUp(n);
    haloBobAmp = 0.006f * rest.largestExtent;
    haloDefaultPositionMR = rest.defaultPosition;
    haloTargetY = rest.bodyTop.value_or(rest.defaultPosition.y()) + 0.2f * rest.largestExtent;
    haloBaseCaptured = true;
}

void BotRig::updateHaloIdle(double dt, bool beat) {
    if (!scene_) return;
    if (!haloBaseCaptured) {
        const std::optional<HaloRest> rest = scene_->measureHaloRest();
        if (!rest) return;
        captureHaloRest(*rest);
    }
    if (spin.fidgetPhase != FidgetPhase::idle) {
        scene_->setHaloOrientation(spin.spinOrientation * haloFlatten * haloDefaultOrientation);
    } else {
        haloSelfSpin += haloSelfSpinSpeed * float(dt);
        constexpr float wrap = 10 * std::numbers::pi_v<float>;
        if (haloSelfSpin > wrap) haloSelfSpin -= wrap;
        if (beat)
            scene_->setHaloOrientation(Quaternions::ry(haloSelfSpin) * Quaternions::rx(0.087f) * haloFlatten *
                                       haloDefaultOrientation);
    }
    if (beat)
        scene_->setHaloPosition(QVector3D(haloDefaultPositionMR.x(), haloTargetY + haloBobAmp * std::sin(1.6f * haloSelfSpin),
                                          haloDefaultPositionMR.z()));
}

HaloTint BotRig::resolvedHaloTint() const {
    const double t = now();
    if (ackActive(t)) {
        const double w = HaloTints::quantisedAckWarmth(std::max((t - *copyAckStart) / ackSeconds, 0.0));
        if (w > 0) return HaloTint::ack(w, isRecordingNow);
    }
    return isRecordingNow ? HaloTint::recording() : HaloTint::clear();
}

void BotRig::applyHaloTint(const HaloTint& tint) {
    if (lastHaloTintApplied == tint) return;
    if (!scene_) return;
    if (scene_->installHaloMaterial(HaloTints::material(tint))) lastHaloTintApplied = tint;
}
