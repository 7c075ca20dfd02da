// The rig's face: which face shows, the idle mood rotation, and baking off the main thread.
#include "bot/BotRig.h"

#include "bot/FaceImageSize.h"
#include "bot/TimeOfDay.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <cmath>
#include <vector>

namespace {

constexpr double ackSeconds = 3;

// The rig keeps one render in flight and the baker renders one at a time. Qt's painter splits
// large fills across the global pool unless the painting thread is one of its own, so the render
// runs there: a few context switches per face instead of a couple of hundred.
QThreadPool& faceBakePool() { return *QThreadPool::globalInstance(); }

}  // namespace

void BotRig::playCopyAck() {
    state_.face.copyAckStart = now();
    state_.pacing.preferredTickHz = 30;
    state_.pacing.lively = true;
    state_.pacing.idleTurn = false;
    refreshFace();
}

PixelFace::Face BotRig::currentFace() const {
    using F = PixelFace::Face;
    if (ackActive(now())) return F::copied;
    if (spin_.state().spinFaceLevel == 1) return F::ember;
    if (spin_.state().spinFaceLevel == 2) return F::galaxy;
    if (spin_.state().spinFaceLevel >= 3) return F::error;
    if (state_.inputs.isRecordingNow) return F::recording;
    if (state_.inputs.mouseEngaged) return F::glance;
    return state_.face.currentMood;
}

std::vector<PixelFace::Face> BotRig::idleMoodCandidates(TimeOfDay time, PixelFace::Face last) {
    const PixelFace::EyeKind lastEye = PixelFace::recipe(last).eye;
    std::vector<PixelFace::Face> candidates;
    for (PixelFace::Face f : TimeOfDays::idleMoodPool(time))
        if (f != last && PixelFace::recipe(f).eye != lastEye) candidates.push_back(f);
    return candidates;
}

void BotRig::pinMood(std::optional<PixelFace::Face> mood) { state_.face.pinnedMood = mood; }

PixelFace::Face BotRig::nextIdleMood() {
    Face& f = state_.face;
    if (f.pinnedMood) return f.lastMood = *f.pinnedMood;
    const auto candidates = idleMoodCandidates(TimeOfDays::current(Clock::shared().wallNow()), f.lastMood);
    if (candidates.empty()) return f.lastMood;  // no pool is this narrow
    f.lastMood = candidates[Clock::shared().randomInt(0, int(candidates.size()) - 1)];
    return f.lastMood;
}

// A new idle mood every 7 to 13 s, unless the user or a spin holds the face.
void BotRig::rotateIdleMood(double t) {
    Face& f = state_.face;
    if (state_.inputs.isRecordingNow || f.spinExcited || state_.inputs.mouseEngaged || t < f.nextMoodSwitch) return;
    f.currentMood = nextIdleMood();
    f.nextMoodSwitch = t + 7 + 6 * Clock::shared().random();
    f.faceStart = t;
    refreshFace();
}

void BotRig::refreshFace() {
    if (!scene_ || !scene_->hasFacePlane()) return;
    const double t = now();
    const Face& f = state_.face;
    const Inputs& in = state_.inputs;
    const PixelFace::RGBA base = in.isRecordingNow ? pixelTintRecording : pixelTint;

    FaceBakeInput input;
    PixelFace::RGBA colour = base;
    if (ackActive(t)) {
        const double e = std::max((t - *f.copyAckStart) / ackSeconds, 0.0);
        colour = HaloTints::mix(base, pixelTintAck, HaloTints::quantisedAckWarmth(e));
        input.t = t - *f.copyAckStart;
    } else {
        input.t = t - f.faceStart;
        if (in.mouseEngaged) {
            input.gazeX = behavior_.gazeX;
            input.gazeY = behavior_.gazeY;
        }
        input.blink = f.blinkRemaining > 0;
        input.talk = f.talkOpen;
    }
    input.tint = colour;
    input.warm = colour;
    input.face = currentFace();
    input.cols = state_.baking.gridCols;

    state_.baking.pending = input;
    if (!state_.baking.inFlight) launchBake();
}

void BotRig::setFaceTextureSide(int side) {
    if (side <= 0 || side == state_.baking.textureSide) return;
    state_.baking.textureSide = side;
    // The face as it stands would compare equal to the last bake and not go up again.
    PixelFaceBaker::resetLastHash();
    refreshFace();
}

void BotRig::launchBake() {
    Baking& b = state_.baking;
    if (!b.pending) return;
    const FaceBakeInput input = *b.pending;
    b.pending.reset();
    b.inFlight = true;

    // The image is brought to the texture's size here, off the main thread.
    const int side = b.textureSide;
    auto bakeAtSide = [bake = bake_, side](const FaceBakeInput& in) {
        std::optional<PixelFaceBaker::Output> output = bake(in);
        if (output && !output->unchanged) output->cg = FaceImageSize::fitted(output->cg, side);
        return output;
    };

    QPointer<BotRig> rig(this);
    auto finish = [rig](std::optional<PixelFaceBaker::Output> output) {
        if (!rig) return;
        rig->applyBakedFace(output);
        rig->state_.baking.inFlight = false;
        if (rig->state_.baking.pending) rig->launchBake();
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        finish(bakeAtSide(input));
        return;
    }
    faceBakePool().start([bakeAtSide, input, finish, app] {
        std::optional<PixelFaceBaker::Output> output = bakeAtSide(input);
        QMetaObject::invokeMethod(app, [finish, output = std::move(output)] { finish(output); }, Qt::QueuedConnection);
    });
}

void BotRig::applyBakedFace(const std::optional<PixelFaceBaker::Output>& output) {
    if (!output || output->unchanged || output->cg.isNull() || !scene_ || !scene_->hasFacePlane()) return;
    scene_->showFaceImage(output->cg);
}
