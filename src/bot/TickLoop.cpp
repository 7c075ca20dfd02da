#include "bot/TickLoop.h"

#include "bot/BotRig.h"
#include "bot/FaceTexture.h"
#include "bot/QuickRigScene.h"
#include "core/Log.h"

#include <QQuickWindow>

TickLoop::TickLoop(BotRig& rig, QuickRigScene& scene, QQuickWindow& window) : rig_(rig), scene_(scene) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TickLoop::tick);
    // Counted where the frame is drawn (the render thread, with Qt's threaded loop), so that a
    // frame drawn before the window hides is always counted before it.
    connect(&window, &QQuickWindow::frameSwapped, this, &TickLoop::countFrame, Qt::DirectConnection);
}

void TickLoop::setPaused(bool paused) {
    if (paused != paused_) {
        paused_ = paused;
        emit pausedChanged();
    }
    if (paused_) {
        timer_.stop();
        return;
    }
    if (!timer_.isActive()) {
        rig_.restartAnimationClock();
        timer_.start(33);
    }
}

void TickLoop::tick() {
    rig_.tickBehavior();
    const bool faceBaking = rig_.state().baking.inFlight;
    commit(faceBaking);
    ++ticks_;
    logCosts();
    pace(faceBaking);
}

// In the slow mode a face asked for this tick is still baking when the tick ends; what the tick
// wrote waits for it (a few quick ticks at most), so the two share one frame.
void TickLoop::commit(bool faceBaking) {
    if (faceBaking && !rig_.state().pacing.lively && heldTicks_ < 6) {
        ++heldTicks_;
        return;
    }
    heldTicks_ = 0;
    scene_.commit();
}

// Every ten seconds, what the bot cost in ticks, frames and face uploads (for measurements).
void TickLoop::logCosts() {
    if (statsClock_.isValid() && statsClock_.elapsed() < 10'000) return;
    const int uploads = scene_.faceTexture() ? scene_.faceTexture()->uploads() : 0;
    if (statsClock_.isValid())
        qCDebug(botLog).nospace() << "bot: last 10 s: " << ticks_ - statsTicks_ << " ticks, " << frames_ - statsFrames_
                                  << " frames, " << uploads - statsUploads_ << " face uploads";
    statsClock_.start();
    statsTicks_ = ticks_;
    statsFrames_ = frames_;
    statsUploads_ = uploads;
}

// The rig's own rate; a face on its way is put up at the quick rate, so it shows soon after it
// was asked for.
void TickLoop::pace(bool faceBaking) {
    const int interval = faceBaking ? 33 : int(1000 / rig_.preferredTickHz());
    if (timer_.interval() == interval) return;
    timer_.setTimerType(interval < 100 ? Qt::PreciseTimer : Qt::CoarseTimer);
    timer_.setInterval(interval);
}

// On the render thread.
void TickLoop::countFrame() {
    ++frames_;
    if (!firstFrameSeen_.exchange(true)) QMetaObject::invokeMethod(this, &TickLoop::announceFirstFrame);
}

// The first frame that shows the face; a frame before the face arrived does not count.
void TickLoop::announceFirstFrame() {
    if (scene_.faceTexture() && scene_.faceTexture()->uploads() > 0) {
        emit firstFrameDrawn();
        return;
    }
    firstFrameSeen_ = false;
}
