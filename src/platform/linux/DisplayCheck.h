#pragma once

#include <QString>

// Why no window can be shown here, or empty text when an X display (or a Wayland
// compositor) can be reached.
QString displayProblem();
