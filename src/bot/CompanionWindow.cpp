#include "bot/CompanionWindow.h"

#include "bot/BotGestures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSurfaceFormat>

CompanionWindow::CompanionWindow(QQmlEngine* engine, BotGestures& gestures)
    : QQuickView(engine, nullptr), gestures_(gestures) {
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
             Qt::NoDropShadowWindowHint);
    // Through XWayland a compositor (sway) may map and focus the window whatever its hints; a
    // window it does not manage floats where placed, over the others, and never takes the focus.
    if (QGuiApplication::platformName() == u"xcb" && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        setFlag(Qt::X11BypassWindowManagerHint);
    QSurfaceFormat format = requestedFormat();
    format.setAlphaBufferSize(8);
    setFormat(format);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setTitle(tr("Susso bot"));
    connect(this, &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
        const bool showing = v != QWindow::Hidden && v != QWindow::Minimized;
        if (showing == showing_) return;
        showing_ = showing;
        emit showingChanged(showing);
    });
}

void CompanionWindow::mousePressEvent(QMouseEvent* e) {
    if (gestures_.press(*e, size())) e->accept();
}

void CompanionWindow::mouseMoveEvent(QMouseEvent* e) {
    if (gestures_.move(*e, size())) e->accept();
}

void CompanionWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (gestures_.release(*e, size())) e->accept();
}

// The gestures count taps themselves; the second press already reached them.
void CompanionWindow::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void CompanionWindow::exposeEvent(QExposeEvent* e) {
    QQuickView::exposeEvent(e);
    const bool showing = isExposed() && visibility() != QWindow::Minimized;
    if (showing == showing_) return;
    showing_ = showing;
    emit showingChanged(showing);
}
