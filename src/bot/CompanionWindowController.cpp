/*
 * Runs the floating bot's window from its first show to its destruction. The rig and the gestures
 * exist from construction, so listening, audio and press states can be set before there is a
 * window; show() builds the rest once and later calls reuse it. Gestures and menu choices come in
 * as callbacks and signals, and either act on the rig and the placement or go out as this object's
 * own signals. Drawing and pointer tracking stop and start with the window's visibility, and a
 * hide asked for through hide() overrides what the window system reports.
 */
#include "bot/CompanionWindowController.h"

#include "bot/BotGestures.h"
#include "bot/BotMenu.h"
#include "bot/BotRig.h"
#include "bot/CompanionWindow.h"
#include "bot/FaceImageSize.h"
#include "bot/PlacementRules.h"
#include "bot/PointerTracking.h"
#include "bot/QuickRigScene.h"
#include "bot/TickLoop.h"
#include "bot/WindowPlacement.h"
#include "core/Log.h"
#include "platform/WindowStates.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <cmath>

// Generated with the bot's QML module; called once so the static library's types are linked.
void qml_register_types_Susso_Bot();

namespace {

void registerQmlTypes() {
    // A static local is initialised on the first call only, so later calls do not register the
    // types again.
    static const bool once = [] {
        qml_register_types_Susso_Bot();
        return true;
    }();
    Q_UNUSED(once);
}

}  // namespace

CompanionWindowController::CompanionWindowController(platform::WindowStates* windowStates, QObject* parent)
    : QObject(parent), windowStates_(windowStates), rig_(std::make_unique<BotRig>()),
      gestures_(std::make_unique<BotGestures>()) {
    pressTimer_.setSingleShot(true);
    // A press shows for 140 ms after the latest flashPress(), which restarts this timer.
    pressTimer_.setInterval(140);
    connect(&pressTimer_, &QTimer::timeout, this, [this] {
        if (!isPressed_) return;
        isPressed_ = false;
        rig_->setPressed(false);
        emit isPressedChanged();
    });
    // This runs before any window exists, so the callbacks have to cope with parts that are still
    // null.
    bindGestures();
    // SUSSO_BOT_MOOD=<mood> holds the idle mood still, for measurements and pictures.
    if (const QString mood = qEnvironmentVariable("SUSSO_BOT_MOOD"); !mood.isEmpty()) {
        if (const std::optional<PixelFace::Face> face = PixelFace::faceNamed(mood))
            rig_->pinMood(*face);
        else
            qCWarning(botLog) << "SUSSO_BOT_MOOD names no mood:" << mood;
    }
}

CompanionWindowController::~CompanionWindowController() {
    // The rig outlives the scene, as it is destroyed with the members after this body, so it must
    // drop its pointer first.
    rig_->setScene(nullptr);
    if (!window_) return;
    // Hidden first, so the render thread has let go of the scene (and stopped counting frames)
    // before anything goes.
    window_->hide();
    // Hiding can still emit showingChanged, which uses the loop and the tracker, so they go after
    // it. These parts were built on references to the window, and the loop on the scene too, so
    // they go before both. The engine is left to member destruction and so outlasts the window
    // that uses it.
    menu_.reset();
    loop_.reset();
    tracker_.reset();
    placement_.reset();
    window_.reset();
    scene_.reset();
}

// --- the window ----------------------------------------------------------------------------

void CompanionWindowController::makeWindow() {
    // The order matters: the scene is found in the loaded root object, the tick loop takes the
    // bound scene, and the connections need the finished parts.
    loadScene();
    bindScene();
    makeParts();
    connectWindow();
    connectMenu();
}

// The window with BotScene.qml in it, at the default size, the face fitted to it.
void CompanionWindowController::loadScene() {
    QElapsedTimer built;
    built.start();
    registerQmlTypes();
    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    window_ = std::make_unique<CompanionWindow>(engine_.get(), *gestures_);
    window_->resize(PlacementRules::defaultSide, PlacementRules::defaultSide);
    window_->setSource(QUrl(QStringLiteral("qrc:/Susso/Bot/BotScene.qml")));
    if (window_->status() != QQuickView::Ready) {
        for (const QQmlError& e : window_->errors()) qCWarning(botLog) << "bot scene:" << e.toString();
    }
    qCDebug(botLog) << "bot: scene loaded in" << built.elapsed() << "ms";
    // The window was resized before these connections existed, so the first fit is made by hand. A
    // change of screen counts as well, because it can change the device pixel ratio without
    // changing the size.
    fitFaceToWindow();
    connect(window_.get(), &QWindow::widthChanged, this, &CompanionWindowController::fitFaceToWindow);
    connect(window_.get(), &QWindow::heightChanged, this, &CompanionWindowController::fitFaceToWindow);
    connect(window_.get(), &QWindow::screenChanged, this, &CompanionWindowController::fitFaceToWindow);
}

// The rig writes to the scene's nodes once it has found them.
void CompanionWindowController::bindScene() {
    scene_ = std::make_unique<QuickRigScene>(window_->rootObject());
    // If the nodes are not found, the rig is given no scene and is not told that a model has
    // loaded.
    if (scene_->bind()) {
        rig_->setScene(scene_.get());
        rig_->modelLoaded();
    }
}

// Any change to the frame is announced before the placement pulls the window back on screen.
void CompanionWindowController::makeParts() {
    // Qt runs slots in the order they were connected, so these connections must stay ahead of the
    // construction of placement_.
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window_.get(), changed, this, &CompanionWindowController::frameChanged);
    connect(window_.get(), &QWindow::screenChanged, this, &CompanionWindowController::frameChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CompanionWindowController::frameChanged);
    placement_ = std::make_unique<WindowPlacement>(*window_);
    tracker_ = std::make_unique<PointerTracker>(*window_, *placement_, *rig_);
    loop_ = std::make_unique<TickLoop>(*rig_, *scene_, *window_);
    menu_ = std::make_unique<BotMenu>();
}

void CompanionWindowController::connectWindow() {
    // This one ends in a method that pauses and resumes the parts; the others below are passed
    // straight on as this object's signals.
    connect(window_.get(), &CompanionWindow::showingChanged, this, &CompanionWindowController::showingChanged);
    connect(tracker_.get(), &PointerTracker::engagedChanged, this, &CompanionWindowController::mouseEngagedChanged);
    connect(tracker_.get(), &PointerTracker::hoveredChanged, this, &CompanionWindowController::isHoveredChanged);
    connect(loop_.get(), &TickLoop::pausedChanged, this, &CompanionWindowController::renderingPausedChanged);
    connect(loop_.get(), &TickLoop::firstFrameDrawn, this, &CompanionWindowController::firstFrameDrawn);
}

void CompanionWindowController::connectMenu() {
    BotMenu* menu = menu_.get();
    // The menu's listen item takes the same path as a tap on the face: the press flash, then the
    // request.
    connect(menu, &BotMenu::listenChosen, this, [this] {
        flashPress();
        emit listenRequested();
    });
    connect(menu, &BotMenu::showTranscriptChosen, this, &CompanionWindowController::transcriptRequested);
    connect(menu, &BotMenu::historyChosen, this, &CompanionWindowController::historyRequested);
    connect(menu, &BotMenu::settingsChosen, this, &CompanionWindowController::settingsRequested);
    connect(menu, &BotMenu::resetPositionChosen, this, &CompanionWindowController::resetPosition);
    // Choosing hide only announces the wish. The window stays up until hide() is called.
    connect(menu, &BotMenu::hideChosen, this, &CompanionWindowController::hideRequested);
    connect(menu, &BotMenu::quitChosen, this, &CompanionWindowController::quitRequested);
}

// Exposed or hidden by the window system (minimised, another workspace): drawing and pointer
// tracking follow, unless the user hid the bot.
void CompanionWindowController::showingChanged(bool showing) {
    // hide() sets this flag before it hides the window, then stops the parts itself, so the signal
    // that hiding causes is ignored here.
    if (hiddenByUser_) return;
    loop_->setPaused(!showing);
    if (showing)
        tracker_->start();
    else
        tracker_->stop();
}

void CompanionWindowController::bindGestures() {
    BotGestures& g = *gestures_;
    // The callbacks check this guarded pointer, and those that need a part built with the window
    // check that part too, here or in the method they call.
    QPointer<CompanionWindowController> self(this);
    g.onTapFace = [self] {
        if (!self) return;
        self->flashPress();
        emit self->listenRequested();
    };
    g.onDoubleClick = [self] {
        if (self) emit self->copyTranscriptRequested();
    };
    g.onRev = [self] { return self && self->rig_->addRev(); };
    g.spinnerActive = [self] { return self && self->rig_->fidgetPhase() != FidgetPhase::idle; };
    g.onHold = [self] {
        if (self) self->rig_->calmToFront();
    };
    g.onMoveDrag = [self] {
        if (self && self->placement_) self->placement_->drag();
    };
    g.onMoveEnd = [self] {
        if (self) self->moveWindowEnd();
    };
    g.onResize = [self](double w, double h) {
        if (self) self->applyResize(w, h);
    };
    g.onResizeEnd = [self] {
        if (self && self->placement_) self->placement_->saveFrame();
    };
    g.onRotate = [self](float tx, float ty) {
        if (self) self->rig_->dragSpin(tx, ty);
    };
    g.onRotateEnd = [self](float vx, float vy) {
        // The rig gets 0.35 of each value, so a vx of 2 arrives as 0.7.
        if (self) self->rig_->endDragSpin(vx * 0.35f, vy * 0.35f);
    };
    g.contentHitTest = [self](QPointF p) {
        // Without a window each point counts as content.
        if (!self || !self->window_) return true;
        return BotRig::contentHitTest(p, QSizeF(self->window_->size()));
    };
    g.windowSize = [self] { return self && self->window_ ? QSizeF(self->window_->size()) : QSizeF(); };
    g.onContextMenu = [self](QPointF at) {
        if (!self || !self->menu_) return;
        // The recording state is read as the menu opens, so it is the latest one set.
        self->menu_->popup(at.toPoint(), self->sessionRecording_);
    };
}

void CompanionWindowController::show() {
    QElapsedTimer shown;
    shown.start();
    hiddenByUser_ = false;
    // This is read before makeWindow(), which sets window_ and would make the test false.
    const bool fresh = !window_;
    if (fresh) makeWindow();
    // The saved place is restored before the window is shown, so it does not appear elsewhere
    // first.
    placement_->restore();
    if (fresh) {
        // The timer is captured by value and keeps its starting point after show() returns. The
        // connection removes itself after one frame, so the time is logged once.
        connect(this, &CompanionWindowController::firstFrameDrawn, this,
                [shown] { qCDebug(botLog) << "bot: first frame" << shown.elapsed() << "ms after show"; },
                Qt::SingleShotConnection);
    }
    if (framesAtHide_) {
        qCDebug(botLog) << "bot: showing again;" << framesDrawn() - *framesAtHide_ << "frames drawn while hidden";
        framesAtHide_.reset();
    }
    if (windowStates_) {
        // create() makes the native window now, so that the workspace setting has one to act on
        // before it is shown.
        window_->create();
        windowStates_->keepOnAllWorkspaces(*window_);
    }
    window_->show();
    loop_->setPaused(false);
    tracker_->start();
    // frame() goes from nothing to a rectangle even if the window did not move, so the change is
    // announced explicitly.
    emit frameChanged();
}

void CompanionWindowController::hide() {
    hiddenByUser_ = true;
    if (!window_) return;
    tracker_->stop();
    // Taken before hiding, since frame() gives nothing afterwards.
    lastKnownFrame_ = window_->frameGeometry();
    window_->hide();
    loop_->setPaused(true);
    // A second hide() in a row keeps the first count. Hidden at 120 frames and shown again at 123,
    // the log reports 3.
    if (!framesAtHide_) framesAtHide_ = framesDrawn();
    emit frameChanged();
}

std::optional<QRect> CompanionWindowController::frame() const {
    if (!window_ || !window_->isVisible()) return std::nullopt;
    return window_->frameGeometry();
}

// Until the first show has built the parts, these getters answer false or 0.
bool CompanionWindowController::mouseEngaged() const { return tracker_ && tracker_->engaged(); }
bool CompanionWindowController::isHovered() const { return tracker_ && tracker_->hovered(); }
bool CompanionWindowController::renderingPaused() const { return loop_ && loop_->paused(); }
int CompanionWindowController::framesDrawn() const { return loop_ ? loop_->framesDrawn() : 0; }
int CompanionWindowController::ticks() const { return loop_ ? loop_->ticks() : 0; }

// --- inputs --------------------------------------------------------------------------------

void CompanionWindowController::setListening(bool listening) {
    listening_ = listening;
    rig_->applyListening(listening);
    // Listening is half of the activity test, so the last level is applied again with the new
    // flag. A level of 0.02 is inactive alone but active while listening; without this call the
    // rig would wait for the next level to learn that.
    rig_->applyAudio(float(audioLevel_), audioLevel_ > 0.04 || listening_);
}

void CompanionWindowController::setAudioLevel(double level) {
    audioLevel_ = level;
    rig_->applyAudio(float(level), level > 0.04 || listening_);
}

void CompanionWindowController::flashPress() {
    // A press that is already showing is only prolonged: a second flash after 100 ms ends it at
    // 240 ms, with one signal at the start and one at the end.
    if (!isPressed_) {
        isPressed_ = true;
        rig_->setPressed(true);
        emit isPressedChanged();
    }
    pressTimer_.start();
}

// --- placement -----------------------------------------------------------------------------

void CompanionWindowController::moveWindowEnd() {
    if (placement_) placement_->endDrag();
}

void CompanionWindowController::fitFaceToWindow() {
    if (!window_) return;
    // The shorter side in device pixels: a 200 × 240 window at a ratio of 1.5 gives 300.
    const double side = std::min(window_->width(), window_->height()) * window_->devicePixelRatio();
    rig_->setFaceTextureSide(FaceImageSize::textureSide(int(std::lround(side))));
}

void CompanionWindowController::applyResize(double a, double b) {
    if (placement_) placement_->resize(a, b);
}

void CompanionWindowController::resetPosition() {
    // The rig is set upright even before a window exists; the glide needs the placement.
    rig_->forceUprightAndHalo();
    if (placement_) placement_->glideHome();
}
