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

BotRig::BotRig(QObject* parent) : QObject(parent), spin_(Clock::shared().seconds()), bake_(&PixelFaceBaker::bake) {
    const double t = Clock::shared().seconds();
    state_.pacing.animStart = t;
    state_.face.faceStart = t;
    state_.baking.gridCols = PixelFace::gridCols();
}

BotRig::~BotRig() = default;

void BotRig::setScene(RigScene* scene) { scene_ = scene; }

void BotRig::modelLoaded() { refreshFace(); }

void BotRig::setBakeFunction(BakeFunction bake) { bake_ = std::move(bake); }

double BotRig::now() const { return Clock::shared().seconds(); }

bool BotRig::ackActive(double t) const {
    const auto& start = state_.face.copyAckStart;
    return start && t - *start < ackSeconds;
}

bool BotRig::contentHitTest(QPointF p, QSizeF size) {
    if (size.width() <= 1 || size.height() <= 1) return true;
    const double nx = p.x() / size.width(), ny = p.y() / size.height();
    const bool body = nx > 0.16 && nx < 0.84 && ny > 0.1 && ny < 0.72;
    const bool halo = nx > 0.24 && nx < 0.76 && ny > 0.72 && ny < 0.96;
    return body || halo;
}

// --- inputs --------------------------------------------------------------------------------

void BotRig::restartAnimationClock() { state_.pacing.animStart = now(); }

void BotRig::applyListening(bool listening) {
    if (listening == state_.inputs.isRecordingNow) return;
    state_.inputs.isRecordingNow = listening;
    applyHaloTint(resolvedHaloTint());
    refreshFace();
}

void BotRig::setMouse(bool engaged, double dirX, double dirY) {
    state_.inputs.mouseEngaged = engaged;
    state_.inputs.mouseDirX = dirX;
    state_.inputs.mouseDirY = dirY;
}

void BotRig::applyAudio(float level, bool isActive) {
    state_.inputs.audioLevel = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    state_.inputs.audioActive = isActive;
}

void BotRig::setHovered(bool hovered) { state_.inputs.hoverScale = hovered ? 1.04f : 1; }
void BotRig::setPressed(bool pressed) { state_.inputs.pressScale = pressed ? 0.95f : 1; }

bool BotRig::addRev() { return spin_.addRev(now()); }
void BotRig::calmToFront() { spin_.calmToFront(); }
void BotRig::dragSpin(float tx, float ty) { spin_.dragSpin(tx, ty); }
void BotRig::endDragSpin(float velX, float velY) { spin_.endDragSpin(velX, velY); }
void BotRig::forceUprightAndHalo() { spin_.forceUprightAndHalo(now()); }

void BotRig::startBlink() {
    if (state_.face.blinkRemaining <= 0) state_.face.blinkRemaining = state_.face.blinkCloseDuration;
}

// --- one tick ------------------------------------------------------------------------------

void BotRig::tickBehavior() {
    const double t = now();
    const double dtc = std::min(advanceClock(t), 0.05);  // a stalled frame never makes physics jump
    const bool beat = decideBeat(t);
    const bool blinkEdge = updateAttention(dtc);
    breathe(t, beat);
    updateHaloIdle(dtc, beat);
    followGaze();
    resyncHaloTint(t);
    spin_.integrate(t, dtc, state_.inputs.isRecordingNow || state_.inputs.mouseEngaged);
    updateSpinFace();
    pose(t, dtc, beat);
    updateBlink(blinkEdge, dtc);
    updateMouth();
    rotateIdleMood(t);
    animateFace(t, beat);
    updateTalking(t);
    chooseTickRate(t);
}

// The time since the last tick; a thirtieth of a second on the first.
double BotRig::advanceClock(double t) {
    Pacing& p = state_.pacing;
    const double dt = p.firstTick ? 1.0 / 30 : t - p.lastTick;
    p.firstTick = false;
    p.lastTick = t;
    return dt;
}

// Whether this tick writes transforms: every tick while something moves, else once a second
// (a blink ticks quickly for its timing but moves nothing else).
bool BotRig::decideBeat(double t) {
    Pacing& p = state_.pacing;
    bool beat = true;
    if (!p.lively) {
        beat = t - p.lastIdleBeat >= 1;
        if (beat) p.lastIdleBeat = t;
    } else {
        p.lastIdleBeat = t;
    }
    p.idleWriteBeat = beat;
    return beat;
}

// Where the bot looks and whether a blink starts now.
bool BotRig::updateAttention(double dtc) {
    if (dtc <= 0) return false;
    const Inputs& in = state_.inputs;
    behavior_.updateMode(dtc, in.mouseEngaged, in.mouseDirX, in.mouseDirY);
    behavior_.applyGazeSmoothing(dtc);
    return behavior_.updateBlink(dtc);
}

// A 3.6 s breath between scale 1 and 1.012.
void BotRig::breathe(double t, bool beat) {
    if (!beat || !scene_) return;
    scene_->setBreathingScale(float(1 + 0.012 * (0.5 - 0.5 * std::cos(pi * (t - state_.pacing.animStart) / 1.8))));
}

// The face follows the gaze a quarter unit at a time. It shows the gaze only while the pointer
// engages the bot; otherwise a new render would only move an animated face along out of turn.
void BotRig::followGaze() {
    if (!state_.inputs.mouseEngaged) {
        state_.face.lastGazeQuant = {99, 99};
        return;
    }
    const std::pair<int, int> q{int(std::lround(behavior_.gazeX * 4)), int(std::lround(behavior_.gazeY * 4))};
    if (q == state_.face.lastGazeQuant) return;
    state_.face.lastGazeQuant = q;
    refreshFace();
}

// Every tick during a copy acknowledgement, once more when it ends, else once a second.
void BotRig::resyncHaloTint(double t) {
    Halo& h = state_.halo;
    if (ackActive(t)) {
        applyHaloTint(resolvedHaloTint());
        h.lastResync = t;
    } else if (state_.face.copyAckStart) {
        state_.face.copyAckStart.reset();
        applyHaloTint(resolvedHaloTint());
        h.lastResync = t;
        refreshFace();
    } else if (t - h.lastResync > 1) {
        applyHaloTint(resolvedHaloTint());
        h.lastResync = t;
    }
}

// A fast spin shows a face of its own, with a blink as it starts.
void BotRig::updateSpinFace() {
    const int levelBefore = spin_.state().spinFaceLevel;
    const std::optional<int> level = spin_.updateFaceLevel();
    if (!level) return;
    state_.face.spinExcited = *level > 0;
    if (levelBefore == 0 && *level > 0) startBlink();
    refreshFace();
}

// The body's orientation, bob and scale. The gaze sways the body unless it is spinning.
void BotRig::pose(double t, double dtc, bool beat) {
    const SpinState& spin = spin_.state();
    const bool swayHeld = state_.face.spinExcited || spin.spinAngVel.length() > 3 || spin.isDraggingSpin;
    const float k = swayHeld ? 0 : 1;
    if (beat && scene_) {
        const double bob = std::sin(pi * (t - state_.pacing.animStart) / 1.6);
        scene_->setBodyPose(spin.spinOrientation * Quaternions::ry(float(behavior_.gazeX * 0.1 * k)) *
                                Quaternions::rx(float(-behavior_.gazeY * 0.05 * k)),
                            QVector3D(0, float(0.1 * bob), 0));
    }
    const float pulse = spin_.easeRevPulse(dtc);
    if (beat && scene_) scene_->setBodyScale(state_.inputs.hoverScale * state_.inputs.pressScale * pulse);
}

void BotRig::updateBlink(bool blinkEdge, double dtc) {
    Face& f = state_.face;
    auto takeEye = [&] {
        if (behavior_.eye == f.currentEye) return;
        f.currentEye = behavior_.eye;
        refreshFace();
    };
    if (blinkEdge && f.blinkRemaining <= 0) {
        f.blinkRemaining = f.blinkCloseDuration;
        refreshFace();
    } else if (f.blinkRemaining > 0) {
        f.blinkRemaining -= dtc;
        if (f.blinkRemaining <= 0) {
            f.blinkRemaining = 0;
            refreshFace();
            takeEye();
        }
    } else {
        takeEye();
    }
}

void BotRig::updateMouth() {
    const FaceTextures::MouthShape mouth =
        state_.inputs.isRecordingNow ? FaceTextures::MouthShape::open : behavior_.mouth;
    if (mouth == state_.face.currentMouth) return;
    state_.face.currentMouth = mouth;
    refreshFace();
}

// Animated faces redraw at most 22 times a second while something moves, else once a second,
// with the transforms (the idle turn included: it writes every tick).
void BotRig::animateFace(double t, bool beat) {
    if (PixelFace::recipe(currentFace()).idle == PixelFace::IdleKind::none) return;
    // Turned away in a spin, the face is out of sight: it catches up as it comes round again.
    if (spin_.state().spinOrientation.rotatedVector(QVector3D(0, 0, 1)).z() < -0.2f) return;
    Face& f = state_.face;
    const Pacing& p = state_.pacing;
    const bool due = !p.lively ? beat : t - f.lastAnimRefresh >= (p.idleTurn ? 1 : 1 / f.animHz);
    if (!due) return;
    f.lastAnimRefresh = t;
    refreshFace();
}

// While the user speaks the mouth opens and closes seven times a second.
void BotRig::updateTalking(double t) {
    const Inputs& in = state_.inputs;
    const bool talking = in.isRecordingNow || (in.audioActive && in.audioLevel > 0.05f);
    const bool open = talking && static_cast<long long>(std::floor(t * 7)) % 2 == 0;
    if (open == state_.face.talkOpen) return;
    state_.face.talkOpen = open;
    refreshFace();
}

// 30 Hz while anything moves or the user is near or speaking, and for a blink's timing; the idle
// turn alone at idleTurnHz; 10 Hz otherwise.
void BotRig::chooseTickRate(double t) {
    const Inputs& in = state_.inputs;
    Pacing& p = state_.pacing;
    const SpinState& spin = spin_.state();
    const bool answering = in.mouseEngaged || in.isRecordingNow || in.audioActive ||
                           spin.fidgetPhase != FidgetPhase::idle || spin.isDraggingSpin ||
                           spin.spinAngVel.length() > 0.05f || ackActive(t);
    p.lively = answering || spin.autoSpinning;
    p.idleTurn = spin.autoSpinning && !answering;
    const bool blinking = state_.face.blinkRemaining > 0;
    p.preferredTickHz = p.idleTurn && !blinking ? idleTurnHz : p.lively || blinking ? 30 : 10;
}

// --- the halo ------------------------------------------------------------------------------

void BotRig::captureHaloRest(const HaloRest& rest) {
    Halo& h = state_.halo;
    h.defaultOrientation = rest.worldOrientation;
    // The ring's normal is its thinnest local axis (ties: X, then Z, then Y).
    const QVector3D e = rest.localExtents;
    QVector3D axis(1, 0, 0);
    float smallest = e.x();
    if (e.z() < smallest) {
        axis = {0, 0, 1};
        smallest = e.z();
    }
    if (e.y() < smallest) axis = {0, 1, 0};
    const QVector3D n = h.defaultOrientation.rotatedVector(axis).normalized();
    h.flatten = Quaternions::shortestArcToUp(n);
    h.bobAmp = 0.006f * rest.largestExtent;
    h.defaultPosition = rest.defaultPosition;
    h.targetY = rest.bodyTop.value_or(rest.defaultPosition.y()) + 0.2f * rest.largestExtent;
    h.baseCaptured = true;
}

// A level ring above the head, tilted a little and turning slowly; it follows a spin.
void BotRig::updateHaloIdle(double dt, bool beat) {
    if (!scene_) return;
    Halo& h = state_.halo;
    if (!h.baseCaptured) {
        const std::optional<HaloRest> rest = scene_->measureHaloRest();
        if (!rest) return;
        captureHaloRest(*rest);
    }
    if (spin_.state().fidgetPhase != FidgetPhase::idle) {
        scene_->setHaloOrientation(spin_.state().spinOrientation * h.flatten * h.defaultOrientation);
    } else {
        h.selfSpin += h.selfSpinSpeed * float(dt);
        constexpr float wrap = 10 * std::numbers::pi_v<float>;
        if (h.selfSpin > wrap) h.selfSpin -= wrap;
        if (beat)
            scene_->setHaloOrientation(Quaternions::ry(h.selfSpin) * Quaternions::rx(0.087f) * h.flatten *
                                       h.defaultOrientation);
    }
    if (beat)
        scene_->setHaloPosition(
            QVector3D(h.defaultPosition.x(), h.targetY + h.bobAmp * std::sin(1.6f * h.selfSpin), h.defaultPosition.z()));
}

HaloTint BotRig::resolvedHaloTint() const {
    const double t = now();
    if (ackActive(t)) {
        const double w = HaloTints::quantisedAckWarmth(std::max((t - *state_.face.copyAckStart) / ackSeconds, 0.0));
        if (w > 0) return HaloTint::ack(w, state_.inputs.isRecordingNow);
    }
    return state_.inputs.isRecordingNow ? HaloTint::recording() : HaloTint::clear();
}

void BotRig::applyHaloTint(const HaloTint& tint) {
    if (state_.halo.lastTintApplied == tint || !scene_) return;
    if (scene_->installHaloMaterial(HaloTints::material(tint))) state_.halo.lastTintApplied = tint;
}
