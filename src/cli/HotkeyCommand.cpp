/*
 * Passes a hotkey verb and its name to the running Susso as one command line. The words are parsed
 * here first, so a mistake is reported with exit code 2 and nothing is sent. Exit code 1 means
 * that sending failed.
 */
#include "cli/HotkeyCommand.h"

#include "app/HotkeyCommands.h"
#include "app/HotkeyRegistry.h"
#include "app/SingleInstance.h"
#include "services/SussoStorage.h"

#include <QTextStream>

namespace {

// Serves both the parser and the help text, so a hotkey added here reaches the two together.
QStringList hotkeyNames() {
    return {QString::fromLatin1(HotkeyRegistry::toggleListen), QString::fromLatin1(HotkeyRegistry::showPanel),
            QString::fromLatin1(HotkeyRegistry::pasteDictate), QString::fromLatin1(HotkeyRegistry::rewriteSelection),
            QString::fromLatin1(HotkeyRegistry::pasteLastTranscript)};
}

int usage(const QString& verb) {
    QTextStream out(stdout);
    if (verb == u"cancel") {
        out << "Usage: susso cancel\n"
            << "Drops what a hotkey held by press or toggle is recording; nothing is transcribed.\n";
        return 0;
    }
    out << "Usage: susso " << verb << " NAME\n"
        << "  NAME   the hotkey: one of " << hotkeyNames().join(QStringLiteral(", ")) << '\n';
    return 0;
}

}  // namespace

int runHotkeyCommand(const QString& verb, const QStringList& args) {
    // Help is recognised only as the sole argument; in any other place the word goes to the
    // parser.
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) return usage(verb);
    // The parser expects the verb as the first word, as in "press", "pasteDictate".
    const auto command = HotkeyCommands::parse(QStringList{verb} + args, hotkeyNames());
    if (!command) {
        QTextStream(stderr) << "susso: " << command.error().message << '\n';
        return 2;
    }
    SingleInstance instance(SussoStorage::recordingsDirectory());
    if (const auto sent = instance.sendCommand(command->line()); !sent) {
        QTextStream(stderr) << "susso: " << sent.error().message << '\n';
        return 1;
    }
    return 0;
}
