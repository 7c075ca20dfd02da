#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>

class BotRig;
class QQuickWindow;
class QuickRigScene;

// The bot's heartbeat while it is drawn: ticks the rig at the rate the rig asks for, puts each
// tick's writes on the scene, and counts the frames the window draws. It announces the first
// frame that shows the face, and every ten seconds logs what the bot cost.
class TickLoop : public QObject {
    Q_OBJECT
public:
    TickLoop(BotRig& rig, QuickRigScene& scene, QQuickWindow& window);

    // Paused, nothing ticks; running again, the rig's animation clock starts over.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    int ticks() const { return ticks_; }
    int framesDrawn() const { return frames_; }

signals:
    void pausedChanged();
    // The first frame with the model on it has been drawn.
    void firstFrameDrawn();

private:
    void tick();
    void commit(bool faceBaking);
    void logCosts();
    void pace(bool faceBaking);
    void countFrame();
    void announceFirstFrame();

    BotRig& rig_;
    QuickRigScene& scene_;
    QTimer timer_;
    bool paused_ = false;
    int ticks_ = 0;
    int heldTicks_ = 0;
    std::atomic<int> frames_ = 0;
    std::atomic<bool> firstFrameSeen_ = false;
    QElapsedTimer statsClock_;
    int statsTicks_ = 0, statsFrames_ = 0, statsUploads_ = 0;
};
