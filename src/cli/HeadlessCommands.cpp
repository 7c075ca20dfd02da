/*
 * Ties each command word to its help summary and the function that runs it. Face, history and
 * transcribe are plugged in directly. The four hotkey verbs share runHotkeyCommand, and each wraps
 * it in a lambda that supplies its verb, because run receives the arguments without the command's
 * name.
 */
#include "cli/HeadlessCommands.h"

#include "bot/FaceCommand.h"
#include "cli/HistoryCommand.h"
#include "cli/HotkeyCommand.h"
#include "cli/TranscribeCommand.h"

// Each headless command adds itself here.
const std::vector<HeadlessCommand>& headlessCommands() {
    // Built on the first call and kept until the process ends, so callers may hold on to the
    // reference.
    static const std::vector<HeadlessCommand> commands = {
        {"face", "Render the bot's face to a PNG (--sheet: every mood)", runFaceCommand},
        {"history", "Print saved transcripts, newest first (--last N, --json)", runHistoryCommand},
        {"press", "Hold down a hotkey of the running Susso (NAME: pasteDictate, rewriteSelection, …)",
         [](const QStringList& args) { return runHotkeyCommand(QStringLiteral("press"), args); }},
        {"release", "Let go of a hotkey held with \"susso press NAME\"",
         [](const QStringList& args) { return runHotkeyCommand(QStringLiteral("release"), args); }},
        {"toggle", "Press a hotkey, or let go of it if a toggle holds it (for press-only bindings)",
         [](const QStringList& args) { return runHotkeyCommand(QStringLiteral("toggle"), args); }},
        {"cancel", "Drop what a hotkey held by these commands is recording",
         [](const QStringList& args) { return runHotkeyCommand(QStringLiteral("cancel"), args); }},
        {"transcribe", "Print the text of audio files (--engine ID, --language CODE)", runTranscribeCommand},
    };
    return commands;
}
