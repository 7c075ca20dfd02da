#include "bot/CompanionWindowController.h"

#include "bot/BotGestures.h"
#include "bot/BotRig.h"
#include "bot/CompanionWindow.h"
#include "bot/FaceImageSize.h"
#include "bot/FaceTexture.h"
#include "bot/QuickRigScene.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "platform/Seam.h"
#include "platform/WindowStates.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

// Generated with the bot's QML module; called once so the static library's types are linked.
void qml_register_types_Susso_Bot();

namespace {

constexpr int defaultSide = 130;
constexpr double engageRadius = 150;
// Beyond this the pointer is looked at less often (it has this far to go to engage the bot).
constexpr double farRadius = 450;

std::optional<double> storedNumber(const char* key) {
    const QVariant v = Settings::value(QString::fromLatin1(key));
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional(d) : std::nullopt;
}

void run(const std::function<void()>& f) {
    if (f) f();
}

void registerQmlTypes() {
    static const bool once = [] {
        qml_register_types_Susso_Bot();
        return true;
    }();
    Q_UNUSED(once);
}

}  // namespace

CompanionWindowController::CompanionWindowController(Actions actions, QObject* parent)
    : QObject(parent), actions_(std::move(actions)), rig_(std::make_unique<BotRig>()),
      gestures_(std::make_unique<BotGestures>()) {
    tickTimer_.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer_, &QTimer::timeout, this, &CompanionWindowController::tick);
    trackingTimer_.setInterval(33);
    connect(&trackingTimer_, &QTimer::timeout, this, &CompanionWindowController::trackPointer);
    pressTimer_.setSingleShot(true);
    pressTimer_.setInterval(140);
    connect(&pressTimer_, &QTimer::timeout, this, [this] {
        if (!isPressed_) return;
        isPressed_ = false;
        rig_->setPressed(false);
        emit isPressedChanged();
    });
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(400);
    connect(&saveTimer_, &QTimer::timeout, this, [this] {
        Settings::setValue(QStringLiteral("companionX"), double(pendingSave_.x()));
        Settings::setValue(QStringLiteral("companionY"), double(pendingSave_.y()));
    });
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
    rig_->setScene(nullptr);
    if (window_) {
        // Hidden first, so the render thread has let go of the scene before it goes.
        window_->hide();
        window_.reset();
    }
    scene_.reset();
}

// --- the window ----------------------------------------------------------------------------

void CompanionWindowController::makeWindow() {
    QElapsedTimer built;
    built.start();
    registerQmlTypes();
    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    window_ = std::make_unique<CompanionWindow>(engine_.get(), *gestures_);
    window_->resize(defaultSide, defaultSide);
    window_->setSource(QUrl(QStringLiteral("qrc:/Susso/Bot/BotScene.qml")));
    if (window_->status() != QQuickView::Ready) {
        for (const QQmlError& e : window_->errors()) qCWarning(botLog) << "bot scene:" << e.toString();
    }
    qCDebug(botLog) << "bot: scene loaded in" << built.elapsed() << "ms";
    fitFaceToWindow();
    connect(window_.get(), &QWindow::widthChanged, this, &CompanionWindowController::fitFaceToWindow);
    connect(window_.get(), &QWindow::heightChanged, this, &CompanionWindowController::fitFaceToWindow);
    connect(window_.get(), &QWindow::screenChanged, this, &CompanionWindowController::fitFaceToWindow);
    scene_ = std::make_unique<QuickRigScene>(window_->rootObject());
    if (scene_->bind()) {
        rig_->setScene(scene_.get());
        rig_->modelLoaded();
    }

    // Counted where the frame is drawn (the render thread, with Qt's threaded loop), so that a
    // frame drawn before hide() is always counted before it.
    connect(window_.get(), &QQuickWindow::frameSwapped, this, [this] {
        ++frames_;
        if (!firstFrameSeen_.exchange(true)) QMetaObject::invokeMethod(this, [this] { announceFirstFrame(); });
    }, Qt::DirectConnection);
    connect(window_.get(), &CompanionWindow::showingChanged, this, [this](bool showing) {
        if (hiddenByUser_) return;
        setRenderingPaused(!showing);
        if (showing)
            startTracking();
        else
            stopTracking();
    });
    // The window was moved, by us or by the window manager: keep it on screen, then save
    // the place once the moves have stopped for 0.4 s.
    auto moved = [this] {
        emit frameChanged();
        if (!window_ || !window_->isVisible()) return;
        const QPoint origin = window_->position();
        const QPoint clamped = clampToVisible(origin, window_->size(), window_->screen());
        if (clamped != origin) {
            window_->setPosition(clamped);
            return;
        }
        pendingSave_ = origin;
        saveTimer_.start();
    };
    connect(window_.get(), &QWindow::xChanged, this, moved);
    connect(window_.get(), &QWindow::yChanged, this, moved);
    connect(window_.get(), &QWindow::widthChanged, this, &CompanionWindowController::frameChanged);
    connect(window_.get(), &QWindow::heightChanged, this, &CompanionWindowController::frameChanged);
    // A monitor went away or changed: pull the window back.
    connect(window_.get(), &QWindow::screenChanged, this, [moved] { moved(); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [moved] { moved(); });
    buildMenu();
}

// The first frame that shows the face; a frame before the face arrived does not count.
void CompanionWindowController::announceFirstFrame() {
    if (scene_ && scene_->faceTexture() && scene_->faceTexture()->uploads() > 0) {
        emit firstFrameDrawn();
        return;
    }
    firstFrameSeen_ = false;
}

void CompanionWindowController::bindGestures() {
    BotGestures& g = *gestures_;
    QPointer<CompanionWindowController> self(this);
    g.onTapFace = [self] {
        if (!self) return;
        self->flashPress();
        run(self->actions_.onListen);
    };
    g.onDoubleClick = [self] {
        if (self) run(self->actions_.onCopyTranscript);
    };
    g.onRev = [self] { return self && self->rig_->addRev(); };
    g.spinnerActive = [self] { return self && self->rig_->fidgetPhase() != FidgetPhase::idle; };
    g.onHold = [self] {
        if (self) self->rig_->calmToFront();
    };
    g.onMoveDrag = [self] {
        if (self) self->moveDrag();
    };
    g.onMoveEnd = [self] {
        if (self) self->moveWindowEnd();
    };
    g.onResize = [self](double w, double h) {
        if (self) self->applyResize(w, h);
    };
    g.onResizeEnd = [self] {
        if (self) self->saveFrame();
    };
    g.onRotate = [self](float tx, float ty) {
        if (self) self->rig_->dragSpin(tx, ty);
    };
    g.onRotateEnd = [self](float vx, float vy) {
        if (self) self->rig_->endDragSpin(vx * 0.35f, vy * 0.35f);
    };
    g.contentHitTest = [self](QPointF p) {
        if (!self || !self->window_) return true;
        return BotRig::contentHitTest(p, QSizeF(self->window_->size()));
    };
    g.windowSize = [self] { return self && self->window_ ? QSizeF(self->window_->size()) : QSizeF(); };
    g.onContextMenu = [self](QPointF at) {
        if (self && self->menu_) self->menu_->popup(at.toPoint());
    };
}

void CompanionWindowController::buildMenu() {
    menu_ = std::make_unique<QMenu>();
    QAction* listen = menu_->addAction(QStringLiteral("Listen"), this, [this] {
        flashPress();
        run(actions_.onListen);
    });
    menu_->addAction(QStringLiteral("Show transcript"), this, [this] { run(actions_.onShowTranscript); });
    menu_->addAction(QStringLiteral("History"), this, [this] { run(actions_.onHistory); });
    menu_->addAction(QStringLiteral("Settings…"), this, [this] { run(actions_.onSettings); });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Reset position"), this, [this] { resetPosition(); });
    menu_->addAction(QStringLiteral("Hide"), this, [this] { run(actions_.onHide); });
    menu_->addAction(QStringLiteral("Quit Susso"), this, [this] {
        if (actions_.onQuit)
            actions_.onQuit();
        else
            QCoreApplication::quit();
    });
    connect(menu_.get(), &QMenu::aboutToShow, this, [this, listen] {
        const bool recording = actions_.isTranscriberRecording && actions_.isTranscriberRecording();
        listen->setText(recording ? QStringLiteral("Stop listening") : QStringLiteral("Listen"));
    });
}

void CompanionWindowController::show() {
    QElapsedTimer shown;
    shown.start();
    hiddenByUser_ = false;
    const bool fresh = !window_;
    if (fresh) makeWindow();
    positionFromSavedOrDefault();
    if (fresh) {
        connect(this, &CompanionWindowController::firstFrameDrawn, this,
                [shown] { qCDebug(botLog) << "bot: first frame" << shown.elapsed() << "ms after show"; },
                Qt::SingleShotConnection);
    }
    if (framesAtHide_) {
        qCDebug(botLog) << "bot: showing again;" << frames_ - *framesAtHide_ << "frames drawn while hidden";
        framesAtHide_.reset();
    }
    if (platform::installed<platform::WindowStates>()) {
        window_->create();
        platform::get<platform::WindowStates>().keepOnAllWorkspaces(*window_);
    }
    window_->show();
    setRenderingPaused(false);
    startTracking();
    emit frameChanged();
}

void CompanionWindowController::hide() {
    hiddenByUser_ = true;
    stopTracking();
    if (!window_) return;
    lastKnownFrame_ = window_->frameGeometry();
    window_->hide();
    setRenderingPaused(true);
    if (!framesAtHide_) framesAtHide_ = frames_;
    emit frameChanged();
}

std::optional<QRect> CompanionWindowController::frame() const {
    if (!window_ || !window_->isVisible()) return std::nullopt;
    return window_->frameGeometry();
}

void CompanionWindowController::setRenderingPaused(bool paused) {
    if (paused != renderingPaused_) {
        renderingPaused_ = paused;
        emit renderingPausedChanged();
    }
    restartTicking();
}

void CompanionWindowController::restartTicking() {
    if (renderingPaused_ || !window_) {
        tickTimer_.stop();
        return;
    }
    if (!tickTimer_.isActive()) {
        rig_->restartAnimationClock();
        tickTimer_.start(33);
    }
}

void CompanionWindowController::tick() {
    rig_->tickBehavior();
    // In the slow mode a face asked for this tick is still baking when the tick ends; what the
    // tick wrote waits for it (a few quick ticks at most), so the two share one frame.
    const bool faceBaking = rig_->state().baking.inFlight;
    if (faceBaking && !rig_->state().pacing.lively && heldTicks_ < 6) {
        ++heldTicks_;
    } else {
        heldTicks_ = 0;
        if (scene_) scene_->commit();
    }
    ++ticks_;
    // Every ten seconds, what the bot cost in ticks, frames and face uploads (for measurements).
    if (!statsClock_.isValid() || statsClock_.elapsed() >= 10'000) {
        const int uploads = scene_ && scene_->faceTexture() ? scene_->faceTexture()->uploads() : 0;
        if (statsClock_.isValid())
            qCDebug(botLog).nospace() << "bot: last 10 s: " << ticks_ - statsTicks_ << " ticks, " << frames_ - statsFrames_
                                      << " frames, " << uploads - statsUploads_ << " face uploads";
        statsClock_.start();
        statsTicks_ = ticks_;
        statsFrames_ = frames_;
        statsUploads_ = uploads;
    }
    // A face on its way is put up at the quick rate, so it shows soon after it was asked for.
    const int interval = faceBaking ? 33 : int(1000 / rig_->preferredTickHz());
    if (tickTimer_.interval() != interval) {
        tickTimer_.setTimerType(interval < 100 ? Qt::PreciseTimer : Qt::CoarseTimer);
        tickTimer_.setInterval(interval);
    }
}

// --- inputs --------------------------------------------------------------------------------

void CompanionWindowController::setListening(bool listening) {
    listening_ = listening;
    rig_->applyListening(listening);
    rig_->applyAudio(float(audioLevel_), audioLevel_ > 0.04 || listening_);
}

void CompanionWindowController::setAudioLevel(double level) {
    audioLevel_ = level;
    rig_->applyAudio(float(level), level > 0.04 || listening_);
}

void CompanionWindowController::flashPress() {
    if (!isPressed_) {
        isPressed_ = true;
        rig_->setPressed(true);
        emit isPressedChanged();
    }
    pressTimer_.start();
}

void CompanionWindowController::startTracking() { trackingTimer_.start(); }
void CompanionWindowController::stopTracking() { trackingTimer_.stop(); }

void CompanionWindowController::trackPointer() {
    if (!window_ || moveStartMouse_) return;
    const QPoint m = QCursor::pos(window_->screen());
    const QRect f = window_->frameGeometry();
    const QPointF c = QRectF(f).center();
    // Screen y grows downwards; the gaze thinks upwards.
    const double dx = m.x() - c.x(), dy = -(m.y() - c.y());
    const double dist = std::hypot(dx, dy);
    bool changed = false;
    if (dist < engageRadius) {
        const double ux = dist > 0 ? dx / dist : 0, uy = dist > 0 ? dy / dist : 0;
        if (std::abs(ux - mouseDirX_) > 0.01) mouseDirX_ = ux, changed = true;
        if (std::abs(uy - mouseDirY_) > 0.01) mouseDirY_ = uy, changed = true;
    }
    const bool engaged = dist < engageRadius;
    if (engaged != mouseEngaged_) {
        mouseEngaged_ = engaged;
        changed = true;
        emit mouseEngagedChanged();
    }
    if (changed) rig_->setMouse(mouseEngaged_, mouseDirX_, mouseDirY_);
    const bool hovered = f.contains(m);
    if (hovered != isHovered_) {
        isHovered_ = hovered;
        rig_->setHovered(hovered);
        emit isHoveredChanged();
    }
    // Far from the bot the pointer is looked at ten times a second, near it thirty: it crosses
    // the wide ring before it can engage the bot, and then the quick looks take over.
    const int interval = dist < farRadius ? 33 : 100;
    if (trackingTimer_.interval() != interval) trackingTimer_.setInterval(interval);
}

// --- placement -----------------------------------------------------------------------------

QPoint CompanionWindowController::clampToVisible(QPoint origin, QSize size, const QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return origin;
    const QRect s = screen->geometry();
    const int x = std::min(std::max(origin.x(), s.left() - size.width() / 2), s.left() + s.width() - size.width() / 2);
    const int y = std::min(std::max(origin.y(), s.top() - size.height() / 2), s.top() + s.height() - size.height() / 2);
    return {x, y};
}

qsizetype CompanionWindowController::screenIndexAt(QPoint point, const QList<QRect>& screens) {
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (screens[i].contains(point)) return i;
    return -1;
}

QScreen* CompanionWindowController::screenAt(QPoint point, QScreen* fallback) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> geometries;
    for (const QScreen* screen : screens) geometries << screen->geometry();
    if (const qsizetype index = screenIndexAt(point, geometries); index >= 0) return screens[index];
    return fallback ? fallback : QGuiApplication::primaryScreen();
}

QPoint CompanionWindowController::defaultPlace(QSize size, const QScreen* screen) {
    if (!screen) return {0, 0};
    const QRect v = screen->availableGeometry();
    // 28 in from the right edge, 80 up from the bottom of the free area.
    return {v.left() + v.width() - size.width() - 28, v.top() + v.height() - 80 - size.height()};
}

QSize CompanionWindowController::resizedTo(double a, double b, QRect available) {
    const double maxH = std::min(available.height() * 0.9, 1400.0);
    double h = std::min(maxH, std::max(double(defaultSide), std::max(a, b)));
    const double t = maxH - defaultSide >= 1 ? (h - defaultSide) / (maxH - defaultSide) : h - defaultSide;
    const double f = std::clamp(t, 0.0, 1.0);
    double w = h * (1 - 0.32 * f * f * (3 - 2 * f));
    const double cap = 0.6 * available.width() * available.height();
    if (h * w > cap) {
        const double k = std::sqrt(cap / (h * w));
        h *= k;
        w *= k;
    }
    return {int(std::lround(w)), int(std::lround(h))};
}

void CompanionWindowController::positionFromSavedOrDefault() {
    const std::optional<double> w = storedNumber("companionW"), h = storedNumber("companionH");
    if (w && h && *w > 50 && *h > 50) window_->resize(int(std::lround(*w)), int(std::lround(*h)));
    const std::optional<double> x = storedNumber("companionX"), y = storedNumber("companionY");
    const QPoint saved = x && y ? QPoint(int(std::lround(*x)), int(std::lround(*y))) : QPoint();
    // Back on the monitor it was left on, when that one is still there; else on the primary one.
    QScreen* screen = x && y ? screenAt(QRect(saved, window_->size()).center()) : QGuiApplication::primaryScreen();
    const QPoint origin = x && y ? clampToVisible(saved, window_->size(), screen) : defaultPlace(window_->size(), screen);
    window_->setPosition(origin);
}

void CompanionWindowController::moveDrag() {
    if (!window_) return;
    const QPoint m = QCursor::pos(window_->screen());
    if (!moveStartMouse_) {
        moveStartMouse_ = m;
        moveStartOrigin_ = window_->position();
        return;
    }
    const QPoint origin = *moveStartOrigin_ + (m - *moveStartMouse_);
    // Kept on the monitor under the pointer, so the bot can be dragged from one to another.
    window_->setPosition(clampToVisible(origin, window_->size(), screenAt(m, window_->screen())));
}

void CompanionWindowController::moveWindowEnd() {
    moveStartMouse_.reset();
    moveStartOrigin_.reset();
    if (!window_) return;
    Settings::setValue(QStringLiteral("companionX"), double(window_->x()));
    Settings::setValue(QStringLiteral("companionY"), double(window_->y()));
}

void CompanionWindowController::fitFaceToWindow() {
    if (!window_) return;
    const double side = std::min(window_->width(), window_->height()) * window_->devicePixelRatio();
    rig_->setFaceTextureSide(FaceImageSize::textureSide(int(std::lround(side))));
}

void CompanionWindowController::applyResize(double a, double b) {
    if (!window_) return;
    QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize size = resizedTo(a, b, screen->availableGeometry());
    const QPointF centre = QRectF(window_->geometry()).center();
    const QPoint origin(int(std::lround(centre.x() - size.width() / 2.0)), int(std::lround(centre.y() - size.height() / 2.0)));
    window_->setGeometry(QRect(clampToVisible(origin, size, screen), size));
}

void CompanionWindowController::saveFrame() {
    if (!window_) return;
    Settings::setValue(QStringLiteral("companionW"), double(window_->width()));
    Settings::setValue(QStringLiteral("companionH"), double(window_->height()));
    Settings::setValue(QStringLiteral("companionX"), double(window_->x()));
    Settings::setValue(QStringLiteral("companionY"), double(window_->y()));
}

void CompanionWindowController::resetPosition() {
    rig_->forceUprightAndHalo();
    if (!window_) return;
    const QPoint target = defaultPlace(window_->size(), screenAt(window_->geometry().center(), window_->screen()));
    // A short glide home.
    auto* glide = new QVariantAnimation(this);
    glide->setDuration(220);
    glide->setEasingCurve(QEasingCurve::InOutQuad);
    glide->setStartValue(window_->position());
    glide->setEndValue(target);
    connect(glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (window_) window_->setPosition(v.toPoint());
    });
    glide->start(QAbstractAnimation::DeleteWhenStopped);
    Settings::setValue(QStringLiteral("companionX"), double(target.x()));
    Settings::setValue(QStringLiteral("companionY"), double(target.y()));
}
