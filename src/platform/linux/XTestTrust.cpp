/*
 * Asks over a short-lived connection of its own; a display that can't be opened counts as not
 * trusted.
 */
#include "platform/linux/XTestTrust.h"

#include <X11/Xlib.h>

bool XTestTrust::isTrusted() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int opcode = 0, event = 0, error = 0;
    const bool present = XQueryExtension(display, "XTEST", &opcode, &event, &error);
    XCloseDisplay(display);
    return present;
}
