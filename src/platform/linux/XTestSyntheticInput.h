#pragma once

#include "platform/SyntheticInput.h"

#include <QByteArray>
#include <mutex>

// Keystrokes through the XTEST extension on a display connection of its own.
//
// Typing a character the keyboard map lacks needs a key that produces it. Binding one spare
// keycode per character and rebinding it for the next is unreliable: the target reads the
// keymap after the event and sees the later binding. So every missing character of the string
// gets its own spare keycode in one mapping change; the target is given time to reload the
// map before the keystrokes and to read them before the map is put back.
//
// Each call opens a display connection of its own and closes it at the end. Calls come from
// worker threads, and the X server may go away underneath one: that connection then breaks
// quietly, and the call gives up, where Xlib would end the whole program.
class XTestSyntheticInput : public platform::SyntheticInput {
public:
    // On the named display; by default the desktop's ($DISPLAY).
    explicit XTestSyntheticInput(QByteArray displayName = {});
    void pressPaste(Chord keys = Chord::control) override;
    void pressCopy(Chord keys = Chord::control) override;
    Result<void> typeText(const QString& text) override;
    QString focusedWindowClass() override;
    bool knowsFocusedWindow() override { return true; }

private:
    // Holds `modifier` (and Shift with `shift`) around one press of `keysym`.
    void pressChord(unsigned long modifier, unsigned long keysym, bool shift = false);

    std::mutex lock_;
    const QByteArray displayName_;
};
