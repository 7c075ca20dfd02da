#include "cli/HeadlessCommands.h"

#include "bot/FaceCommand.h"
#include "cli/HistoryCommand.h"
#include "cli/TranscribeCommand.h"

// Each headless command adds itself here.
const std::vector<HeadlessCommand>& headlessCommands() {
    static const std::vector<HeadlessCommand> commands = {
        {"face", "Render the bot's face to a PNG (--sheet: every mood)", runFaceCommand},
        {"history", "Print saved transcripts, newest first (--last N, --json)", runHistoryCommand},
        {"transcribe", "Print the text of audio files (--engine ID, --language CODE)", runTranscribeCommand},
    };
    return commands;
}
