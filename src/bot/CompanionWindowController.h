#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

#include <memory>
#include <optional>

class BotGestures;
class BotMenu;
class BotRig;
class CompanionWindow;
class PointerTracker;
class QQmlEngine;
class QuickRigScene;
class TickLoop;
class WindowPlacement;
namespace platform { class WindowStates; }

// The floating bot: builds its window on first show and joins the parts that run it (the rig,
// the gestures, the tick loop, the pointer tracking, the context menu and the window's
// placement). It announces what the user asked of it with its signals; it never holds
// another window.
class CompanionWindowController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool mouseEngaged READ mouseEngaged NOTIFY mouseEngagedChanged)
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY isHoveredChanged)
    Q_PROPERTY(bool isPressed READ isPressed NOTIFY isPressedChanged)
    Q_PROPERTY(bool renderingPaused READ renderingPaused NOTIFY renderingPausedChanged)

public:
    // `windowStates` puts the bot on every workspace; without it the window manager decides.
    explicit CompanionWindowController(platform::WindowStates* windowStates, QObject* parent = nullptr);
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
    // The listening session records now (the menu's first item reads "Stop listening").
    void setSessionRecording(bool recording) { sessionRecording_ = recording; }
    // The microphone level, 0 to 1.
    void setAudioLevel(double level);

    // The window's frame while it is shown; nothing otherwise.
    std::optional<QRect> frame() const;
    std::optional<QRect> lastKnownFrame() const { return lastKnownFrame_; }

    bool mouseEngaged() const;
    bool isHovered() const;
    bool isPressed() const { return isPressed_; }
    bool renderingPaused() const;

    BotRig& rig() { return *rig_; }
    BotGestures& gestures() { return *gestures_; }
    CompanionWindow* window() const { return window_.get(); }
    QuickRigScene* scene() const { return scene_.get(); }
    // Frames drawn since the window was built, and ticks run.
    int framesDrawn() const;
    int ticks() const;

signals:
    void mouseEngagedChanged();
    void isHoveredChanged();
    void isPressedChanged();
    void renderingPausedChanged();
    void frameChanged();
    // What the user asked of the bot: a tap on its face or the menu's Listen, a double click
    // (copy the transcript), and the menu's other items.
    void listenRequested();
    void copyTranscriptRequested();
    void transcriptRequested();
    void historyRequested();
    void settingsRequested();
    void hideRequested();
    void quitRequested();
    // The first frame with the model on it has been drawn.
    void firstFrameDrawn();

private:
    void makeWindow();
    void loadScene();
    void bindScene();
    void makeParts();
    void connectWindow();
    void connectMenu();
    void bindGestures();
    void showingChanged(bool showing);

    platform::WindowStates* windowStates_;
    std::unique_ptr<BotRig> rig_;
    std::unique_ptr<BotGestures> gestures_;
    // Built with the window, on first show.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<CompanionWindow> window_;
    std::unique_ptr<QuickRigScene> scene_;
    std::unique_ptr<WindowPlacement> placement_;
    std::unique_ptr<PointerTracker> tracker_;
    std::unique_ptr<TickLoop> loop_;
    std::unique_ptr<BotMenu> menu_;
    QTimer pressTimer_;

    bool isPressed_ = false;
    bool hiddenByUser_ = false;
    bool listening_ = false;
    bool sessionRecording_ = false;
    double audioLevel_ = 0;
    std::optional<QRect> lastKnownFrame_;
    std::optional<int> framesAtHide_;
};
