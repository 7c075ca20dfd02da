#pragma once

#include "core/Error.h"

#include <QString>

namespace platform {

// Keystrokes delivered to whichever application has the keyboard focus, as if the user typed
// them. Calls block until the keystrokes are sent (typing a string takes a few hundred ms);
// they may come from any thread and are sent one call at a time. Type from a worker thread:
// the focused window may be one of ours, whose events the main thread must keep handling
// while the keystrokes go out.
class SyntheticInput {
public:
    virtual ~SyntheticInput() = default;
    // Ctrl+V.
    virtual void pressPaste() = 0;
    // Ctrl+C.
    virtual void pressCopy() = 0;
    // Types `text` as it stands: every character, whatever the keyboard layout; a character made
    // of several code units (an emoji) is typed as one. Fails, with the reason, when not all of
    // it could be typed (what came before may have been).
    virtual Result<void> typeText(const QString& text) = 0;
};

}  // namespace platform
