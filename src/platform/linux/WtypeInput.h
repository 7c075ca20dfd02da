#pragma once

#include "platform/SyntheticInput.h"

#include <QMutex>
#include <memory>

class SwayFocus;

// Keystrokes through the compositor's virtual keyboard (wlroots), sent by wtype: it types any
// character, whatever the layout, from a keymap made for the string. The virtual keyboard has
// modifiers of its own, so a modifier the user still holds does not change what it types.
class WtypeInput : public platform::SyntheticInput {
public:
    // `focus`, where there is one, answers which window has the focus without running swaymsg.
    WtypeInput(bool canPaste, std::shared_ptr<SwayFocus> focus = nullptr) : canPaste_(canPaste), focus_(std::move(focus)) {}
    bool canPaste() override { return canPaste_; }
    void pressPaste(Chord keys) override;
    void pressCopy(Chord keys) override;
    Result<void> typeText(const QString& text) override;
    // sway's app_id (or X11 class, through XWayland) of the focused window.
    QString focusedWindowClass() override;
    bool knowsFocusedWindow() override;
    Result<void> pressEnter() override;

private:
    // The paste (`paste`) or copy keys.
    void chord(Chord keys, bool paste);
    QMutex sending_;
    bool canPaste_;
    std::shared_ptr<SwayFocus> focus_;
};
