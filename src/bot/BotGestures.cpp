/*
 * Press picks a mode from the button, the modifiers and the hit test and remembers where the
 * pointer went down; move acts on that mode and release ends it. A plain left press also starts a
 * hold timer, which a real drag or the release cancels. A release that neither a drag nor a hold
 * claimed counts as a tap. Taps that onRev does not take are answered late, once the interval has
 * passed without another.
 */
#include "bot/BotGestures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double moveThreshold = 6;     // points a press may wander and still be a tap
constexpr double holdDelay = 2.0;       // seconds
constexpr double tapRadius = 30;        // points between the taps of one sequence

// Qt's points have y down; the gestures think with y up, as the zones are written.
QPointF viewPoint(const QMouseEvent& e, QSizeF size) { return {e.position().x(), size.height() - e.position().y()}; }

// Qt stamps events in milliseconds, so 3500 becomes 3.5.
double seconds(const QMouseEvent& e) { return double(e.timestamp()) / 1000.0; }

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

void run(const std::function<void()>& f) {
    if (f) f();
}

// The timer has no parent and deletes itself after firing. The canceller holds it through a
// QPointer, so calling it after the timer has gone does nothing.
BotGestures::Scheduler qtScheduler() {
    return [](double secs, std::function<void()> job) -> std::function<void()> {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, job = std::move(job)] {
            timer->deleteLater();
            job();
        });
        timer->start(int(std::lround(secs * 1000)));
        QPointer<QTimer> guard(timer);
        return [guard] {
            if (guard) guard->deleteLater();
        };
    };
}

}  // namespace

BotGestures::BotGestures() : schedule_(qtScheduler()), alive_(std::make_shared<BotGestures*>(this)) {}

// Clearing the shared pointer first means a job that still runs finds no object and returns.
BotGestures::~BotGestures() {
    *alive_ = nullptr;
    cancelHold();
    cancelResolve();
}

void BotGestures::setScheduler(Scheduler scheduler) { schedule_ = std::move(scheduler); }

double BotGestures::doubleClickInterval() const {
    if (doubleClickInterval_) return *doubleClickInterval_;
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
}

bool BotGestures::isFace(QPointF p, QSizeF size) {
    if (size.width() <= 0 || size.height() <= 0) return false;
    const double nx = p.x() / size.width(), ny = p.y() / size.height();
    return nx > 0.24 && nx < 0.76 && ny > 0.22 && ny < 0.62;
}

bool BotGestures::hits(QPointF p) const { return !contentHitTest || contentHitTest(p); }

// The member is emptied before the canceller runs, so a second call does nothing.
void BotGestures::cancelHold() {
    if (holdTimer_) std::exchange(holdTimer_, nullptr)();
}

void BotGestures::cancelResolve() {
    if (tapResolve_) std::exchange(tapResolve_, nullptr)();
}

// down_ must already hold the press point. The grabbed half is fixed here, so crossing the middle
// later does not flip the direction of growth.
void BotGestures::beginResize(QPointF screen) {
    if (!windowSize) return;
    resizing_ = true;
    startSize_ = windowSize();
    startMouse_ = screen;
    // down_ is in view points (y up) here.
    const QSizeF view = startSize_;
    grabRight_ = down_.x() > view.width() / 2;
    grabTop_ = down_.y() > view.height() / 2;
}

// Sizes are worked out from the start of the drag, not from the last step, so errors do not add
// up. Travel counts twice: from 200 wide, 10 points to the right gives 220 when the right half was
// grabbed and 180 when the left was.
void BotGestures::resizeStep(QPointF screen) {
    const double dx = screen.x() - startMouse_.x();
    const double dy = -(screen.y() - startMouse_.y());  // up is positive
    if (onResize)
        onResize(startSize_.width() + 2 * (grabRight_ ? dx : -dx), startSize_.height() + 2 * (grabTop_ ? dy : -dy));
}

bool BotGestures::press(const QMouseEvent& e, QSizeF size) {
    const bool control = e.modifiers() & Qt::ControlModifier;
    const QPointF p = viewPoint(e, size);
    if (e.button() == Qt::RightButton) {
        if (!control) {
            if (onContextMenu) onContextMenu(e.globalPosition());
            return true;
        }
        // A right press with Control resizes; clearing the other flags keeps an earlier gesture
        // from leaking into this one.
        down_ = last_ = p;
        lastT_ = seconds(e);
        dragging_ = rotating_ = resizing_ = ignoreInteraction_ = false;
        if (hits(down_)) beginResize(e.globalPosition());
        return true;
    }
    if (e.button() != Qt::LeftButton) return false;

    down_ = last_ = p;
    lastT_ = seconds(e);
    dragging_ = false;
    rotating_ = false;
    vx_ = vy_ = 0;
    ignoreInteraction_ = false;

    if (control) {
        if (hits(down_))
            beginResize(e.globalPosition());
        else
            ignoreInteraction_ = true;
        // The press counts as used even when it missed the bot; ignoreInteraction_ then swallows
        // its moves and release.
        return true;
    }
    // Shift stands in for the Mac's Command key: a spin by hand.
    if (e.modifiers() & Qt::ShiftModifier) {
        if (hits(down_))
            rotating_ = true;
        else
            ignoreInteraction_ = true;
        return true;
    }
    resizing_ = false;
    if (hits(down_)) {
        holdFired_ = false;
        cancelHold();
        // The job holds only a weak reference, so a pending hold does not keep the shared pointer
        // alive.
        std::weak_ptr<BotGestures*> alive = alive_;
        holdTimer_ = schedule_(holdDelay, [alive] {
            auto self = alive.lock();
            if (!self || !*self) return;
            BotGestures& g = **self;
            g.holdTimer_ = nullptr;
            g.holdFired_ = true;
            run(g.onHold);
        });
    } else {
        ignoreInteraction_ = true;
    }
    return true;
}

bool BotGestures::move(const QMouseEvent& e, QSizeF size) {
    // With both buttons down the left one decides, so this branch needs the right button alone.
    if (e.buttons() & Qt::RightButton && !(e.buttons() & Qt::LeftButton)) {
        if (!resizing_) return false;
        resizeStep(e.globalPosition());
        return true;
    }
    if (!(e.buttons() & Qt::LeftButton)) return false;
    if (ignoreInteraction_) return true;
    const QPointF p = viewPoint(e, size);
    auto track = [&] {
        // The floor of a millisecond avoids dividing by zero when two events share a timestamp.
        // The velocity, in points per second, covers the last move only.
        const double dt = std::max(seconds(e) - lastT_, 0.001);
        vx_ = (p.x() - last_.x()) / dt;
        vy_ = (p.y() - last_.y()) / dt;
        last_ = p;
        lastT_ = seconds(e);
        dragging_ = true;
    };
    if (rotating_) {
        track();
        if (onRotate) onRotate(float(p.x() - down_.x()), float(p.y() - down_.y()));
        return true;
    }
    if (resizing_) {
        resizeStep(e.globalPosition());
        return true;
    }
    if (!dragging_) {
        // Small wandering is swallowed and leaves the hold running. Once past the threshold,
        // dragging_ stays set, so coming back to the start does not make it a tap again.
        if (distance(down_, p) <= moveThreshold) return true;
        cancelHold();
    }
    track();
    run(onMoveDrag);
    return true;
}

bool BotGestures::release(const QMouseEvent& e, QSizeF size) {
    if (e.button() == Qt::RightButton) {
        if (!resizing_) return false;
        resizing_ = false;
        run(onResizeEnd);
        return true;
    }
    if (e.button() != Qt::LeftButton) return false;

    // Cancelled before anything else, so no hold can fire after the button is up.
    cancelHold();
    if (holdFired_) {
        // A hold reports no tap. A hold that went on to move the window still ends the move,
        // so the place is saved and the next drag starts afresh.
        holdFired_ = false;
        const bool moved = dragging_;
        dragging_ = false;
        if (moved) run(onMoveEnd);
        return true;
    }
    if (ignoreInteraction_) {
        ignoreInteraction_ = false;
        return true;
    }
    if (rotating_) {
        rotating_ = false;
        if (onRotateEnd) onRotateEnd(float(vx_), float(vy_));
    } else if (resizing_) {
        resizing_ = false;
        run(onResizeEnd);
    } else if (dragging_) {
        run(onMoveEnd);
    } else {
        countTap(seconds(e), size);
    }
    dragging_ = false;
    return true;
}

// Called on release, but places the tap at down_, where the press began.
void BotGestures::countTap(double t, QSizeF size) {
    if (onRev && onRev()) {
        // A rev also drops a tap still waiting for its answer, and the zero count makes the next
        // tap a first one.
        cancelResolve();
        tapCount_ = 0;
        lastTapTime_ = t;
        lastTapLoc_ = down_;
        return;
    }
    // A platform interval of 0.2 s becomes 0.34, and the window for counting 0.42; 0.5 s stays,
    // with a window of 0.58. If the answer has already run, it has zeroed the count, so a tap in
    // the extra 0.08 s starts again at one.
    const double interval = std::clamp(doubleClickInterval(), 0.34, 0.55);
    const double window = interval + 0.08;
    if (t - lastTapTime_ < window && distance(down_, lastTapLoc_) < tapRadius)
        ++tapCount_;
    else
        tapCount_ = 1;
    lastTapTime_ = t;
    lastTapLoc_ = down_;

    cancelResolve();
    std::weak_ptr<BotGestures*> alive = alive_;
    // Each tap replaces the pending answer, so a double tap also waits a full interval. Count,
    // point and size are copied because a new press may change down_ meanwhile.
    tapResolve_ = schedule_(interval, [alive, n = tapCount_, p = down_, size] {
        auto self = alive.lock();
        if (!self || !*self) return;
        BotGestures& g = **self;
        g.tapResolve_ = nullptr;
        g.tapCount_ = 0;
        if (g.spinnerActive && g.spinnerActive()) return;
        // Three or more taps match neither case and do nothing.
        if (n == 2) {
            run(g.onDoubleClick);
        } else if (n == 1) {
            if (isFace(p, size))
                run(g.onTapFace);
            else if (p.y() > 0.62 * size.height())
                run(g.onTapTop);
        }
    });
}
