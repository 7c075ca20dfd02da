#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace platform {
class Clipboard;
class SelectionReader;
class SyntheticInput;
}

// The text the user has selected in the focused application.
namespace SelectedText {

// What the user highlighted (the PRIMARY selection), when it holds text.
QCoro::Task<std::optional<QString>> highlighted(platform::SelectionReader& reader);

// The copy route: sends the focused application its copy shortcut, waits up to 250 ms for the
// clipboard to change, takes the text, and puts the user's clipboard back. Nothing when nothing
// was copied (then the clipboard is untouched). Only once the hotkey is up: while our grab
// holds the keyboard, the shortcut would come to us. The copy keys match the program's paste
// keys (AppRules); none go to a program whose words are typed, so never Ctrl+C to a terminal.
QCoro::Task<std::optional<QString>> copied(std::shared_ptr<platform::Clipboard> clipboard,
                                           std::shared_ptr<platform::SyntheticInput> input);

}  // namespace SelectedText
