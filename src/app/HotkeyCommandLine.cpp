// Reading a hotkey command from its words, apart from running it: the `susso` command and the
// running app read a line the same way.
#include "app/HotkeyCommands.h"

namespace {

const QString domain = QStringLiteral("Susso.HotkeyCommands");

Error problem(const QString& sentence) { return Error::make(domain, 1, sentence); }

bool takesName(const QString& verb) {
    return verb == u"press" || verb == u"release" || verb == u"toggle";
}

}  // namespace

Result<HotkeyCommands::Command> HotkeyCommands::parse(const QStringList& words, const QStringList& names) {
    const QString verb = words.value(0);
    const QString hotkeys = names.join(QStringLiteral(", "));
    if (verb == u"cancel") {
        if (words.size() != 1) return std::unexpected(problem(QStringLiteral("\"cancel\" takes no hotkey name.")));
        return Command{verb, {}};
    }
    if (!takesName(verb))
        return std::unexpected(problem(QStringLiteral("There is no hotkey command \"%1\"; use press, release, toggle or cancel.").arg(verb)));
    if (words.size() != 2)
        return std::unexpected(problem(QStringLiteral("\"%1\" takes one hotkey name: %2.").arg(verb, hotkeys)));
    if (!names.contains(words[1]))
        return std::unexpected(problem(QStringLiteral("There is no hotkey called \"%1\"; the hotkeys are %2.").arg(words[1], hotkeys)));
    return Command{verb, words[1]};
}
