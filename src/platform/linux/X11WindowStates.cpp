#include "platform/linux/X11WindowStates.h"

#include <QGuiApplication>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

void sendToRoot(Display* display, Window window, const char* type, long a, long b) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void X11WindowStates::keepOnAllWorkspaces(QWindow& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return;
    const Window id = Window(window.winId());
    const Atom sticky = XInternAtom(display, "_NET_WM_STATE_STICKY", False);
    if (!window.isVisible()) {
        // Not mapped yet: the window manager reads these when it takes the window on. Qt keeps
        // state atoms it does not manage itself when it maps the window.
        const long all = 0xFFFFFFFFL;
        XChangeProperty(display, id, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&all), 1);
        XChangeProperty(display, id, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&sticky), 1);
    } else {
        // Every desktop, and sticky for window managers that think in viewports.
        sendToRoot(display, id, "_NET_WM_DESKTOP", 0xFFFFFFFFL, 0);
        constexpr long add = 1;
        sendToRoot(display, id, "_NET_WM_STATE", add, long(sticky));
    }
    XFlush(display);
}
