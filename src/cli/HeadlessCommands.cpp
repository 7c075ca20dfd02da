#include "cli/HeadlessCommands.h"

// Each headless command adds itself here.
const std::vector<HeadlessCommand>& headlessCommands() {
    static const std::vector<HeadlessCommand> commands = {
    };
    return commands;
}
