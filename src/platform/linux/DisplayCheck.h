#pragma once

#include <QString>

// Why no window can be shown here, or empty text when an X display (or a Wayland
// compositor) can be reached.
QString displayProblem();

// True when the X server of DISPLAY (XWayland, on a Wayland desktop) lets this program in.
bool x11DisplayOpens();
