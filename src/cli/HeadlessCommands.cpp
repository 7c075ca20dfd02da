#include "cli/HeadlessCommands.h"

#include "cli/TranscribeCommand.h"

// Each headless command adds itself here.
const std::vector<HeadlessCommand>& headlessCommands() {
    static const std::vector<HeadlessCommand> commands = {
        {"transcribe", "Print the text of audio files (--engine ID, --language CODE)", runTranscribeCommand},
    };
    return commands;
}
