#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class BotGestures;
class BotRig;
class CompanionWindow;
class QMenu;
class QQmlEngine;
class QScreen;
class QuickRigScene;

// The floating bot: its window, the rig that animates it, the tick loop, the pointer tracking
// for its gaze, the context menu, and where the window sits. The hub hands it plain actions;
// it never holds another window.
class CompanionWindowController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool mouseEngaged READ mouseEngaged NOTIFY mouseEngagedChanged)
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY isHoveredChanged)
    Q_PROPERTY(bool isPressed READ isPressed NOTIFY isPressedChanged)
    Q_PROPERTY(bool renderingPaused READ renderingPaused NOTIFY renderingPausedChanged)

public:
    struct Actions {
        std::function<void()> onListen;
        std::function<void()> onCopyTranscript;
        std::function<void()> onShowTranscript;
        std::function<void()> onHistory;
        std::function<void()> onSettings;
        std::function<void()> onHide;
        std::function<void()> onQuit;
        // Whether the listening session records now (the menu's first item reads "Stop listening").
        std::function<bool()> isTranscriberRecording;
    };

    explicit CompanionWindowController(Actions actions, QObject* parent = nullptr);
    ~CompanionWindowController() override;

    void show();
    void hide();
    void flashPress();
    void resetPosition();
    void applyResize(double a, double b);
    void fitFaceToWindow();
    void moveWindowEnd();

    // A listening, dictation or rewrite recording runs.
    void setListening(bool listening);
    // The microphone level, 0 to 1.
    void setAudioLevel(double level);

    // The window's frame while it is shown; nothing otherwise.
    std::optional<QRect> frame() const;
    std::optional<QRect> lastKnownFrame() const { return lastKnownFrame_; }

    bool mouseEngaged() const { return mouseEngaged_; }
    bool isHovered() const { return isHovered_; }
    bool isPressed() const { return isPressed_; }
    bool renderingPaused() const { return renderingPaused_; }

    BotRig& rig() { return *rig_; }
    BotGestures& gestures() { return *gestures_; }
    CompanionWindow* window() const { return window_.get(); }
    QuickRigScene* scene() const { return scene_.get(); }
    // Frames drawn since the window was built, and ticks run.
    int framesDrawn() const { return frames_; }
    int ticks() const { return ticks_; }

    // Keeps a window of `size` at least half on `screen`'s full area.
    static QPoint clampToVisible(QPoint origin, QSize size, const QScreen* screen);
    // The window's size for a requested width and height on a screen with this free area.
    static QSize resizedTo(double a, double b, QRect available);
    static QPoint defaultPlace(QSize size, const QScreen* screen);
    // Which of `screens` (their geometries) holds `point`; -1 when none does (a monitor that
    // has gone away since the point was saved).
    static qsizetype screenIndexAt(QPoint point, const QList<QRect>& screens);
    // The screen holding `point`, else `fallback`, else the primary one.
    static QScreen* screenAt(QPoint point, QScreen* fallback = nullptr);

signals:
    void mouseEngagedChanged();
    void isHoveredChanged();
    void isPressedChanged();
    void renderingPausedChanged();
    void frameChanged();
    // The first frame with the model on it has been drawn.
    void firstFrameDrawn();

private:
    void makeWindow();
    void bindGestures();
    void buildMenu();
    void positionFromSavedOrDefault();
    void moveDrag();
    void saveFrame();
    void startTracking();
    void stopTracking();
    void trackPointer();
    void setRenderingPaused(bool paused);
    void restartTicking();
    void tick();
    void announceFirstFrame();

    Actions actions_;
    std::unique_ptr<BotRig> rig_;
    std::unique_ptr<BotGestures> gestures_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<CompanionWindow> window_;
    std::unique_ptr<QuickRigScene> scene_;
    std::unique_ptr<QMenu> menu_;
    QTimer tickTimer_;
    QTimer trackingTimer_;
    QTimer pressTimer_;
    QTimer saveTimer_;

    bool mouseEngaged_ = false;
    double mouseDirX_ = 0, mouseDirY_ = 0;
    bool isHovered_ = false;
    bool isPressed_ = false;
    bool renderingPaused_ = false;
    bool hiddenByUser_ = false;
    bool listening_ = false;
    double audioLevel_ = 0;
    std::optional<QRect> lastKnownFrame_;
    std::optional<QPoint> moveStartMouse_;
    std::optional<QPoint> moveStartOrigin_;
    QPoint pendingSave_;
    std::atomic<int> frames_ = 0;
    int ticks_ = 0;
    int heldTicks_ = 0;
    std::atomic<bool> firstFrameSeen_ = false;
    std::optional<int> framesAtHide_;
    QElapsedTimer statsClock_;
    int statsTicks_ = 0, statsFrames_ = 0, statsUploads_ = 0;
};
