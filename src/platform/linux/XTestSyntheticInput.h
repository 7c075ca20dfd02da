#pragma once

#include "platform/SyntheticInput.h"

#include <mutex>

typedef struct _XDisplay Display;

// Keystrokes through the XTEST extension on a display connection of its own.
//
// Typing a character the keyboard map lacks needs a key that produces it. Binding one spare
// keycode per character and rebinding it for the next is unreliable: the target reads the
// keymap after the event and sees the later binding. So every missing character of the string
// gets its own spare keycode in one mapping change; the target is given time to reload the
// map before the keystrokes and to read them before the map is put back.
class XTestSyntheticInput : public platform::SyntheticInput {
public:
    ~XTestSyntheticInput() override;
    void pressPaste() override;
    void pressCopy() override;
    void typeText(const QString& text) override;

private:
    Display* display();
    void pressWithControl(unsigned long keysym);

    std::mutex lock_;
    Display* display_ = nullptr;
};
