#pragma once

#include "platform/SyntheticInput.h"

#include <QStringList>
#include <functional>
#include <optional>

// Records the keystrokes the program would send. A test may hang the focused application's
// reaction on Ctrl+V or Ctrl+C (read the clipboard, copy a selection).
class FakeSyntheticInput : public platform::SyntheticInput {
public:
    void pressPaste(Chord keys = Chord::control) override;
    Result<void> paste(Chord keys = Chord::control) override;
    void pressCopy(Chord keys = Chord::control) override;
    Result<void> typeText(const QString& text) override;
    Result<void> pressEnter() override;
    QString focusedWindowClass() override { return focusedClass; }
    bool knowsFocusedWindow() override { return knowsFocus; }
    bool canPaste() override { return pasteRoute; }
    bool canType() override { return typeRoute; }

    int pastes = 0;
    int copies = 0;
    QStringList typed;
    // Every keystroke in order: "Ctrl+V", "Ctrl+Shift+V", "Shift+Insert", "Ctrl+C", "Ctrl+Shift+C",
    // "Ctrl+Insert", "Enter", or "type:" + the text.
    QStringList events;
    std::function<void()> onPaste;
    std::function<void()> onCopy;
    // When set, typing fails with it (after recording the text, as a part may have gone out).
    std::optional<Error> typingError;
    // When set, the paste keys are refused with it (nothing pressed).
    std::optional<Error> pasteError;
    // The focused window's class, as focusedWindowClass() answers it.
    QString focusedClass;
    // False for a desktop that never says which window has the focus.
    bool knowsFocus = true;
    // False for a desktop that gives keystrokes but no clipboard.
    bool pasteRoute = true;
    // False for a desktop that presses keys but cannot type text.
    bool typeRoute = true;
};
