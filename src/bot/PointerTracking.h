#pragma once

#include <QObject>
#include <QTimer>

class BotRig;
class QWindow;
class WindowPlacement;

// Where the pointer is from the bot, for its gaze: near enough to engage it, in which direction,
// and over the window or not. The rig hears each change; a drag of the window is not looked at.
class PointerTracker : public QObject {
    Q_OBJECT
public:
    PointerTracker(QWindow& window, const WindowPlacement& placement, BotRig& rig);

    void start();
    void stop();

    bool engaged() const { return engaged_; }
    bool hovered() const { return hovered_; }

signals:
    void engagedChanged();
    void hoveredChanged();

private:
    void look();

    QWindow& window_;
    const WindowPlacement& placement_;
    BotRig& rig_;
    QTimer timer_;
    bool engaged_ = false;
    bool hovered_ = false;
    double dirX_ = 0, dirY_ = 0;
};
