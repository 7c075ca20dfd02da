/*
 * Builds a QQuickView on the first show() or ensureWindow() and from then on hides and shows that
 * same view. show() starts a timer and arms waitingForFrame_; the frameSwapped handler set up in
 * create() disarms it and reports the time. The event filter turns closing the window into hide(),
 * so both ways end in closed(). A floating panel carries WindowDoesNotAcceptFocus while it should
 * stay without the keyboard; show(), a click and the loss of activation switch that flag.
 */
#include "ui/WindowHost.h"

#include "core/Log.h"

#include <QEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

WindowHost::WindowHost(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

WindowHost::~WindowHost() = default;

void WindowHost::create() {
    view_ = std::make_unique<QQuickView>();
    view_->setTitle(options_.title);
    // The window flags and the alpha format have to be in place before the platform window is
    // made, so this comes ahead of loading and showing.
    if (options_.kind == Kind::floatingPanel) makeFloating();
    view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties reach the root item as it is created, so they must be set before
    // setSource().
    view_->setInitialProperties(options_.properties);
    view_->setSource(options_.source);
    for (const QQmlError& error : view_->errors())
        qCWarning(appLog) << options_.name << "window:" << error.toString();
    view_->resize(options_.size);
    if (options_.resizable) {
        if (options_.minimumSize.isValid()) view_->setMinimumSize(options_.minimumSize);
        if (options_.maximumSize.isValid()) view_->setMaximumSize(options_.maximumSize);
    } else {
        view_->setMinimumSize(options_.size);
        view_->setMaximumSize(options_.size);
    }
    view_->installEventFilter(this);
    // Where the keyboard is, by the control's object name: the log shows a keyboard walk.
    connect(view_.get(), &QQuickWindow::activeFocusItemChanged, this, [this] {
        const QQuickItem* item = view_ ? view_->activeFocusItem() : nullptr;
        if (!item) return;
        const QString what = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                          : item->objectName();
        qCDebug(appLog).noquote() << options_.name << "window: focus on" << what;
    });
    // frameSwapped comes with every frame and, with a threaded renderer, from the render thread;
    // `this` as the context brings the handler to the host's own thread.
    connect(view_.get(), &QQuickWindow::frameSwapped, this, [this] {
        if (!waitingForFrame_) return;
        waitingForFrame_ = false;
        const qint64 ms = opening_.elapsed();
        qCInfo(appLog).noquote() << QStringLiteral("%1 window: first frame after %2 ms (%3 open)")
                                        .arg(options_.name)
                                        .arg(ms)
                                        .arg(firstOpen_ ? QStringLiteral("first") : QStringLiteral("later"));
        emit firstFrame(ms, firstOpen_);
        firstOpen_ = false;
    });
}

void WindowHost::makeFloating() {
    view_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    connect(view_.get(), &QWindow::activeChanged, this, [this] {
        if (!view_->isActive()) view_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    });
    QSurfaceFormat format = view_->format();
    format.setAlphaBufferSize(8);
    view_->setFormat(format);
    view_->setColor(Qt::transparent);
}

void WindowHost::show(bool takeFocus) {
    // Started before create(), so the figure for a first open can include building the view and
    // loading its QML.
    opening_.start();
    // Read before the view is built and shown: a window already on screen gets no new frame timing
    // and no second shown().
    const bool wasVisible = isVisible();
    if (!view_) create();
    waitingForFrame_ = !wasVisible;
    const bool floating = options_.kind == Kind::floatingPanel;
    // Mapped with a user time of zero, so a window manager leaves the focus where it is.
    if (floating) view_->setProperty("_q_showWithoutActivating", !takeFocus);
    view_->show();
    view_->raise();
    if (takeFocus || !floating) {
        // Must come before requestActivate(), which does nothing for a window that refuses focus.
        if (floating) view_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        view_->requestActivate();
    }
    if (!wasVisible) emit shown();
}

void WindowHost::hide() {
    if (!isVisible()) return;
    view_->hide();
    emit closed();
}

bool WindowHost::isVisible() const { return view_ && view_->isVisible(); }

QQuickWindow* WindowHost::ensureWindow() {
    if (!view_) create();
    return view_.get();
}

QQuickWindow* WindowHost::window() const { return view_.get(); }

bool WindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (view_ && watched == view_.get() && event->type() == QEvent::MouseButtonPress &&
        options_.kind == Kind::floatingPanel && !view_->isActive()) {
        // A click is the one way, besides being asked, that a floating panel takes the keyboard.
        view_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        // The press is not consumed here: it goes on to the QML content, so the click that takes
        // the keyboard also reaches the control under it.
        view_->requestActivate();
    }
    if (view_ && watched == view_.get() && event->type() == QEvent::Close) {
        // Closing hides: the window keeps its state for the next open.
        event->ignore();
        hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
