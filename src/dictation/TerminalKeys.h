#pragma once

#include <QString>

// What the focused window does with the clipboard shortcuts. Terminal emulators take Ctrl+V as a
// control character and Ctrl+C as an interrupt: most paste with Ctrl+Shift+V and copy with
// Ctrl+Shift+C; a few (xterm, urxvt) have no clipboard shortcut at all, so text is typed there.
namespace TerminalKeys {

enum class Route {
    ordinary,      // Ctrl+V, Ctrl+C
    controlShift,  // Ctrl+Shift+V, Ctrl+Shift+C
    typeOnly,      // no clipboard shortcut: type, and never send a copy shortcut
};

// The route for a window class as SyntheticInput::focusedWindowClass answers it (lower-cased).
Route routeFor(const QString& windowClass);

}  // namespace TerminalKeys
