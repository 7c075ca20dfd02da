#pragma once

#include <QList>
#include <QString>

#include <optional>

// One keyboard layout as XKB names it ("de" with variant "nodeadkeys").
struct XkbSource {
    QString layout;
    QString variant;
    bool operator==(const XkbSource&) const = default;
};

// How to press a Latin letter for a shortcut (the V of Ctrl+V) on the user's layouts. A layout
// that has the letter takes it by keysym, so Ctrl+V stays Ctrl+V on Dvorak. A layout without it
// (Russian, Greek) cannot: mutter drops a keysym the layout in use lacks, with success answered.
// There the key is pressed by position, the key that makes the letter on the user's first
// layout that has one, which is how applications read shortcuts on such layouts.
struct LetterKey {
    enum class By { keysym, keycode };
    By by = By::keysym;
    quint32 code = 0;  // the keysym, or the evdev keycode
    bool operator==(const LetterKey&) const = default;
};

namespace LetterKeys {

// Evdev keycodes of the modifiers, for chords pressed by position.
inline constexpr quint32 leftControl = 29;
inline constexpr quint32 leftShift = 42;

// `letter` is a lowercase ASCII letter; `sources` are the user's layouts, the one in use first.
// No sources (nothing known) is the keysym.
LetterKey find(char letter, const QList<XkbSource>& sources);

// The evdev keycode that makes `letter` on the first level or shifted level of the layout's
// first group, nothing when the layout lacks it or does not compile.
std::optional<quint32> keycodeOf(char letter, const XkbSource& source);

}  // namespace LetterKeys
