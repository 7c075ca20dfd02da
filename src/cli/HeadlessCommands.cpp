#include "cli/HeadlessCommands.h"

#include "bot/FaceCommand.h"

// Each headless command adds itself here.
const std::vector<HeadlessCommand>& headlessCommands() {
    static const std::vector<HeadlessCommand> commands = {
        {"face", "Render the bot's face to a PNG (--sheet: every mood)", runFaceCommand},
    };
    return commands;
}
