#pragma once

#include "support/DesktopDriver.h"

#include <QProcess>
#include <QString>

// How the end-to-end benchmarks hold the dictation hotkey: XTEST on X11, and the hotkey
// command under the Wayland harnesses (sway, mutter), where no program may press keys.
namespace DictationKey {

inline bool underWayland() {
    return !qEnvironmentVariableIsEmpty("SUSSO_WAYLAND_ROOT") || !qEnvironmentVariableIsEmpty("SUSSO_MUTTER_ROOT");
}

inline void press(SussoProcess& susso, bool down) {
    if (!underWayland()) {
        if (down)
            DesktopDriver::run("xdotool", {"keydown", "alt+space"});
        else
            DesktopDriver::run("xdotool", {"keyup", "space", "keyup", "alt"});
        return;
    }
    QProcess command;
    command.setProcessEnvironment(susso.environment());
    command.start(QStringLiteral(SUSSO_BINARY), {down ? "press" : "release", "pasteDictate"});
    command.waitForFinished(10'000);
}

}  // namespace DictationKey
