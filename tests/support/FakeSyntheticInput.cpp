/*
 * Logs each simulated key press instead of sending it, then runs the test's hook, which therefore
 * already sees the new count and event.
 */
#include "support/FakeSyntheticInput.h"


void FakeSyntheticInput::pressPaste(Chord keys) {
    ++pastes;
    events << (keys == Chord::controlShift ? QStringLiteral("Ctrl+Shift+V")
               : keys == Chord::insertKey  ? QStringLiteral("Shift+Insert")
                                           : QStringLiteral("Ctrl+V"));
    if (onPaste) onPaste();
}

Result<void> FakeSyntheticInput::paste(Chord keys) {
    // A refusal returns before pressPaste(), so pastes, events and onPaste stay untouched.
    if (pasteError) return std::unexpected(*pasteError);
    pressPaste(keys);
    return {};
}

void FakeSyntheticInput::pressCopy(Chord keys) {
    ++copies;
    events << (keys == Chord::controlShift ? QStringLiteral("Ctrl+Shift+C")
               : keys == Chord::insertKey  ? QStringLiteral("Ctrl+Insert")
                                           : QStringLiteral("Ctrl+C"));
    if (onCopy) onCopy();
}

Result<void> FakeSyntheticInput::typeText(const QString& text) {
    typed << text;
    events << QStringLiteral("type:") + text;
    // The error comes last, so even a failed call leaves its text in typed and events.
    if (typingError) return std::unexpected(*typingError);
    return {};
}

Result<void> FakeSyntheticInput::pressEnter() {
    events << QStringLiteral("Enter");
    return {};
}
