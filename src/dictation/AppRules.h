#pragma once

#include "platform/SyntheticInput.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the user wants done in one program: how the words go in, and what follows them. A rule
// names programs by the class their windows carry (lower-cased, as
// SyntheticInput::focusedWindowClass answers it).
struct AppRule {
    enum class Insert {
        controlV,       // paste with Ctrl+V
        controlShiftV,  // paste with Ctrl+Shift+V (terminals); Ctrl+Shift+C copies
        shiftInsert,    // paste with Shift+Insert; Ctrl+Insert copies
        type,           // type the words; no clipboard shortcut is pressed, not even to copy
    };

    QStringList apps;
    Insert insert = Insert::controlV;
    // A space after the words, so the next dictation does not run into them.
    bool trailingSpace = false;
    // Enter after the words (chat programs send them).
    bool enter = false;
    // Spoken punctuation and line breaks on or off here; none: as Settings ▸ Words has it.
    std::optional<bool> formatting;

    bool operator==(const AppRule&) const = default;
};

// The rules of every program, stored under "appRules" as a JSON array (docs/settings.md):
//   [{"apps": ["kitty", "foot"], "insert": "ctrl-shift-v", "trailingSpace": false,
//     "enter": false, "formatting": true}]
// Any thread.
namespace AppRules {

inline constexpr auto settingsKey = "appRules";

// The stored name of each way in: "ctrl-v", "ctrl-shift-v", "shift-insert", "type".
QString insertName(AppRule::Insert insert);
std::optional<AppRule::Insert> insertNamed(const QString& name);
// The clipboard shortcuts of a way in; none for typing.
std::optional<platform::SyntheticInput::Chord> chordFor(AppRule::Insert insert);

struct Parsed {
    QList<AppRule> rules;
    // Stored rules left out because they could not be read (they stay stored until the user
    // changes the rules).
    int unreadable = 0;
    // The stored text was not a list of rules at all: these are the default rules.
    bool notAList = false;
};

// Nothing stored gives the default rules; text that is not a JSON array gives them too, with
// `notAList`. Of an array, every rule that reads whole is kept: one with no program, a way in
// it does not know or a value of the wrong kind is left out and counted.
Parsed parse(const QString& json);
QString serialise(const QList<AppRule>& rules);

// The terminal emulators: Ctrl+Shift+V where they have it, typing where they have no
// clipboard shortcut at all.
QList<AppRule> defaults();

// The first rule naming `windowClass` (any case); none for an empty class.
std::optional<AppRule> match(const QList<AppRule>& rules, const QString& windowClass);

// The rules stored now.
QList<AppRule> fromSettings();
// The stored rule for `windowClass`, if any.
std::optional<AppRule> forWindow(const QString& windowClass);

}  // namespace AppRules
