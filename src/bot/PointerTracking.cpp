#include "bot/PointerTracking.h"

#include "bot/BotRig.h"
#include "bot/WindowPlacement.h"

#include <QCursor>
#include <QWindow>

#include <cmath>

namespace {

constexpr double engageRadius = 150;
// Beyond this the pointer is looked at less often (it has this far to go to engage the bot).
constexpr double farRadius = 450;

}  // namespace

PointerTracker::PointerTracker(QWindow& window, const WindowPlacement& placement, BotRig& rig)
    : window_(window), placement_(placement), rig_(rig) {
    timer_.setInterval(33);
    connect(&timer_, &QTimer::timeout, this, &PointerTracker::look);
}

void PointerTracker::start() { timer_.start(); }
void PointerTracker::stop() { timer_.stop(); }

void PointerTracker::look() {
    if (placement_.dragging()) return;
    const QPoint m = QCursor::pos(window_.screen());
    const QRect f = window_.frameGeometry();
    const QPointF c = QRectF(f).center();
    // Screen y grows downwards; the gaze thinks upwards.
    const double dx = m.x() - c.x(), dy = -(m.y() - c.y());
    const double dist = std::hypot(dx, dy);
    bool changed = false;
    if (dist < engageRadius) {
        const double ux = dist > 0 ? dx / dist : 0, uy = dist > 0 ? dy / dist : 0;
        if (std::abs(ux - dirX_) > 0.01) dirX_ = ux, changed = true;
        if (std::abs(uy - dirY_) > 0.01) dirY_ = uy, changed = true;
    }
    const bool engaged = dist < engageRadius;
    if (engaged != engaged_) {
        engaged_ = engaged;
        changed = true;
        emit engagedChanged();
    }
    if (changed) rig_.setMouse(engaged_, dirX_, dirY_);
    const bool hovered = f.contains(m);
    if (hovered != hovered_) {
        hovered_ = hovered;
        rig_.setHovered(hovered);
        emit hoveredChanged();
    }
    // Far from the bot the pointer is looked at ten times a second, near it thirty: it crosses
    // the wide ring before it can engage the bot, and then the quick looks take over.
    const int interval = dist < farRadius ? 33 : 100;
    if (timer_.interval() != interval) timer_.setInterval(interval);
}
