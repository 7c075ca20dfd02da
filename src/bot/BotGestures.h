#pragma once

#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class QMouseEvent;

// Turns the pointer's presses, drags and releases on the bot window into a few gestures: a tap
// on the face, a double tap, a long hold, moving the window, spinning the bot by hand, resizing
// from a corner, and rev taps that wind up a spin. It owns no application logic; whoever
// installs it decides what each gesture does.
//
// Points are the view's own with the origin at the bottom left (y up); screen points are the
// desktop's (y down), as Qt gives them.
class BotGestures {
public:
    // Runs `job` after `seconds` on the main thread; the answer cancels it.
    using Scheduler = std::function<std::function<void()>(double seconds, std::function<void()> job)>;

    BotGestures();
    ~BotGestures();

    std::function<void()> onTapTop;
    std::function<void()> onTapFace;
    std::function<void()> onDoubleClick;
    std::function<bool()> onRev;  // true: the click was a spin rev
    std::function<bool()> spinnerActive;
    std::function<void()> onHold;
    std::function<void()> onMoveDrag;
    std::function<void()> onMoveEnd;
    std::function<void(float tx, float ty)> onRotate;
    std::function<void(float vx, float vy)> onRotateEnd;
    std::function<void(double width, double height)> onResize;
    std::function<void()> onResizeEnd;
    std::function<bool(QPointF)> contentHitTest;  // unset: everywhere is the bot
    // The window's size when a resize begins, in the screen's units.
    std::function<QSizeF()> windowSize;
    // A secondary click that should open the context menu, at this screen point.
    std::function<void(QPointF)> onContextMenu;

    void setScheduler(Scheduler scheduler);
    // The platform's double-click interval in seconds; unset, it is read from the style hints.
    void setDoubleClickInterval(std::optional<double> seconds) { doubleClickInterval_ = seconds; }

    // Each answers whether the event was used. `viewSize` is the view's size at the time.
    bool press(const QMouseEvent& event, QSizeF viewSize);
    bool move(const QMouseEvent& event, QSizeF viewSize);
    bool release(const QMouseEvent& event, QSizeF viewSize);

    static bool isFace(QPointF p, QSizeF size);

private:
    double doubleClickInterval() const;
    bool hits(QPointF p) const;
    void beginResize(QPointF screen);
    void resizeStep(QPointF screen);
    void countTap(double t, QSizeF viewSize);
    void cancelHold();
    void cancelResolve();

    Scheduler schedule_;
    std::optional<double> doubleClickInterval_;

    QPointF down_, last_;
    double lastT_ = 0;
    bool dragging_ = false;
    double vx_ = 0, vy_ = 0;
    bool resizing_ = false;
    bool rotating_ = false;
    QSizeF startSize_;
    QPointF startMouse_;
    bool grabRight_ = true, grabTop_ = true;
    int tapCount_ = 0;
    double lastTapTime_ = 0;
    QPointF lastTapLoc_;
    std::function<void()> tapResolve_;
    bool ignoreInteraction_ = false;
    std::function<void()> holdTimer_;
    bool holdFired_ = false;
    // Lets scheduled jobs find out that the gestures have gone.
    std::shared_ptr<BotGestures*> alive_;
};
