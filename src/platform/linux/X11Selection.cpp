#include "platform/linux/X11Selection.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QScopeGuard>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <climits>
#include <poll.h>

namespace {

// Waits for the owner's answer to a conversion; false when the time ran out.
bool awaitNotify(Display* display, Window window, const QDeadlineTimer& deadline, XEvent& event) {
    while (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) return false;
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        if (poll(&ready, 1, int(remaining)) > 0) XPending(display);  // reads what arrived into the queue
    }
    return true;
}

}  // namespace

std::optional<QString> readX11Selection(const char* selection, int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    const auto closing = qScopeGuard([display] { XCloseDisplay(display); });

    const Atom selectionAtom = XInternAtom(display, selection, False);
    if (XGetSelectionOwner(display, selectionAtom) == None) return std::nullopt;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incremental = XInternAtom(display, "INCR", False);
    const Atom property = XInternAtom(display, "SUSSO_SELECTION", False);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const QDeadlineTimer deadline(timeoutMs);

    // UTF-8 first; an owner that offers only Latin-1 text gets asked for that.
    for (const Atom target : {utf8, Atom(XA_STRING)}) {
        XConvertSelection(display, selectionAtom, target, property, window, CurrentTime);
        XFlush(display);
        XEvent event;
        if (!awaitNotify(display, window, deadline, event)) return std::nullopt;
        if (event.xselection.property == None) continue;

        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const int read = XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                                            &format, &count, &left, &data);
        const auto freeing = qScopeGuard([data] {
            if (data) XFree(data);
        });
        if (read != Success || type == incremental || format != 8) return std::nullopt;
        const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(count));
        return target == utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    }
    return std::nullopt;
}
