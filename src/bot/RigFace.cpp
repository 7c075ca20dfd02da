// The rig's face: which face shows, the idle mood rotation, and baking off the main thread.
#include "bot/BotRig.h"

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
    copyAckStart = now();
    preferredTickHz = 30;
    refreshFace();
}

PixelFace::Face BotRig::currentFace() const {
    using F = PixelFace::Face;
    if (ackActive(now())) return F::copied;
    if (spin.spinFaceLevel == 1) return F::ember;
    if (spin.spinFaceLevel == 2) return F::galaxy;
    if (spin.spinFaceLevel >= 3) return F::error;
    if (isRecordingNow) return F::recording;
    if (mouseEngaged) return F::glance;
    return currentMood;
}

PixelFace::Face BotRig::nextIdleMood() {
    const auto pool = TimeOfDays::idleMoodPool(TimeOfDays::current(Clock::shared().wallNow()));
    const PixelFace::EyeKind lastEye = PixelFace::recipe(lastMood).eye;
    std::vector<PixelFace::Face> candidates;
    for (PixelFace::Face f : pool)
        if (f != lastMood && PixelFace::recipe(f).eye != lastEye) candidates.push_back(f);
    if (candidates.empty()) return lastMood;  // no pool is this narrow
    lastMood = candidates[Clock::shared().randomInt(0, int(candidates.size()) - 1)];
    return lastMood;
}

void BotRig::rotateIdleMood(double t) {
    if (isRecordingNow || spinExcited || mouseEngaged || t < nextMoodSwitch) return;
    currentMood = nextIdleMood();
    nextMoodSwitch = t + 7 + 6 * Clock::shared().random();
    faceStart = t;
    refreshFace();
}

void BotRig::refreshFace() {
    if (!scene_ || !scene_->hasFacePlane()) return;
    const double t = now();
    const PixelFace::RGBA base = isRecordingNow ? pixelTintRecording : pixelTint;

    FaceBakeInput input;
    PixelFace::RGBA colour = base;
    if (ackActive(t)) {
        const double e = std::max((t - *copyAckStart) / ackSeconds, 0.0);
        colour = HaloTints::mix(base, pixelTintAck, HaloTints::quantisedAckWarmth(e));
        input.t = t - *copyAckStart;
    } else {
        input.t = t - faceStart;
        if (mouseEngaged) {
            input.gazeX = behavior.gazeX;
            input.gazeY = behavior.gazeY;
        }
        input.blink = blinkRemaining > 0;
        input.talk = talkOpen;
    }
    input.tint = colour;
    input.warm = colour;
    input.face = currentFace();
    input.cols = faceGridCols;

    bakePending = input;
    if (!bakeInFlight) launchBake();
}

void BotRig::launchBake() {
    if (!bakePending) return;
    const FaceBakeInput input = *bakePending;
    bakePending.reset();
    bakeInFlight = true;

    QPointer<BotRig> rig(this);
    auto finish = [rig](std::optional<PixelFaceBaker::Output> output) {
        if (!rig) return;
        rig->applyBakedFace(output);
        rig->bakeInFlight = false;
        if (rig->bakePending) rig->launchBake();
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        finish(bake_(input));
        return;
    }
    faceBakePool().start([bake = bake_, input, finish, app] {
        std::optional<PixelFaceBaker::Output> output = bake(input);
        QMetaObject::invokeMethod(app, [finish, output = std::move(output)] { finish(output); }, Qt::QueuedConnection);
    });
}

void BotRig::applyBakedFace(const std::optional<PixelFaceBaker::Output>& output) {
    if (!output || output->unchanged || output->cg.isNull() || !scene_ || !scene_->hasFacePlane()) return;
    scene_->showFaceImage(output->cg);
}
