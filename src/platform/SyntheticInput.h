#pragma once

#include "core/Error.h"

#include <QString>

namespace platform {

// Keystrokes delivered to whichever application has the keyboard focus, as if the user typed
// them. Calls block until the keystrokes are sent (typing a string takes a few hundred ms);
// they may come from any thread and are sent one call at a time. Type from a worker thread:
// the focused window may be one of ours, whose events the main thread must keep handling
// while the keystrokes go out.
//
// Whatever the user's keyboard is doing, the keystrokes come out as given: modifiers still held
// down (the Alt of a hotkey) are waited for briefly and then lifted for the keystrokes, and lock
// keys (CapsLock, NumLock) are off while they go out; all of it is put back afterwards.
class SyntheticInput {
public:
    // How the clipboard shortcuts are held: Ctrl+V / Ctrl+C in most applications, with Shift
    // added in terminal emulators (where Ctrl+V is a control character and Ctrl+C interrupts),
    // or the Insert key's: Shift+Insert pastes, Ctrl+Insert copies.
    enum class Chord { control, controlShift, insertKey };

    virtual ~SyntheticInput() = default;
    virtual void pressPaste(Chord keys = Chord::control) = 0;
    // Presses the paste keys and says whether they went out: a desktop that asks the user first
    // may have been refused, and then nothing was pasted.
    virtual Result<void> paste(Chord keys = Chord::control) {
        pressPaste(keys);
        return {};
    }
    virtual void pressCopy(Chord keys = Chord::control) = 0;
    // Types `text` as it stands: every character, whatever the keyboard layout; a character made
    // of several code units (an emoji) is typed as one. Fails, with the reason, when not all of
    // it could be typed (what came before may have been).
    virtual Result<void> typeText(const QString& text) = 0;
    // Presses Enter (Return) once.
    virtual Result<void> pressEnter() { return typeText(QStringLiteral("\n")); }
    // The class name of the window that has the keyboard focus (its WM_CLASS, "XTerm",
    // "kitty"), lower-cased; empty when it is unknown.
    virtual QString focusedWindowClass() { return {}; }
    // Whether focusedWindowClass() can answer on this desktop at all.
    virtual bool knowsFocusedWindow() { return false; }
    // False where the desktop gives no way to paste (keystrokes, but no clipboard): text is typed.
    virtual bool canPaste() { return true; }
    // False where the desktop takes only keys its keyboard layout has (no text): text is pasted.
    virtual bool canType() { return true; }
};

}  // namespace platform
