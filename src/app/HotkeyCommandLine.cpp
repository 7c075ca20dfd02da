// Reading a hotkey command from its words, apart from running it: the `susso` command and the
// running app read a line the same way.
#include "app/HotkeyCommands.h"

namespace {

const QString domain = QStringLiteral("Susso.HotkeyCommands");

Error problem(const QString& sentence) { return Error::make(domain, 1, sentence); }

// What the sender wrote, as the answer quotes it: cut short, so that the answer stays one short
// line (the `susso` command reads no more than 4 KiB of it) whatever was sent.
QString quoted(const QString& words) {
    constexpr qsizetype longest = 40;
    return words.size() <= longest ? words : words.left(longest) + u'…';
}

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
        return std::unexpected(problem(QStringLiteral("There is no hotkey command \"%1\"; use press, release, toggle or cancel.").arg(quoted(verb))));
    if (words.size() != 2)
        return std::unexpected(problem(QStringLiteral("\"%1\" takes one hotkey name: %2.").arg(verb, hotkeys)));
    if (!names.contains(words[1]))
        return std::unexpected(problem(QStringLiteral("There is no hotkey called \"%1\"; the hotkeys are %2.").arg(quoted(words[1]), hotkeys)));
    return Command{verb, words[1]};
}
