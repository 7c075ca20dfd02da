#pragma once

class QWindow;

namespace platform {

// Window states the toolkit does not offer. On X11 these are the window manager's
// conventions (EWMH); without a window manager they do nothing.
class WindowStates {
public:
    virtual ~WindowStates() = default;
    // Shown on every workspace. Call once the window is shown.
    virtual void keepOnAllWorkspaces(QWindow& window) = 0;
};

}  // namespace platform
