/*
 * Tells whether a display is available, by opening a connection to the X server and closing it at
 * once. Wayland is judged by its variable alone: when that is set, an X server that refuses is not
 * reported as a problem.
 */
#include "platform/linux/DisplayCheck.h"

#include <X11/Xlib.h>

QString displayProblem() {
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty())
        return QStringLiteral("Susso needs a desktop session, and no display was found (DISPLAY is not set).");
    if (!x11.isEmpty()) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return {};
        }
        if (wayland.isEmpty())
            return QStringLiteral("Susso couldn't open the display \"%1\".").arg(QString::fromLocal8Bit(x11));
    }
    return {};
}

bool x11DisplayOpens() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}
