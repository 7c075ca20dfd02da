/*
 * Runs hotkey commands by announcing key presses and releases, with `held_` remembering which
 * names are down so that a toggle knows which way to go.
 */
#include "app/HotkeyCommands.h"

#include "app/HotkeyRegistry.h"

HotkeyCommands::HotkeyCommands(const HotkeyRegistry& hotkeys, QObject* parent) : QObject(parent), hotkeys_(hotkeys) {}

Result<void> HotkeyCommands::run(const QString& line) {
    const auto command = parse(line.split(u' ', Qt::SkipEmptyParts), hotkeys_.names());
    if (!command) return std::unexpected(command.error());
    const QString& name = command->name;
    auto press = [&] {
        held_.insert(name);
        emit keyChanged(name, true);
    };
    auto release = [&] {
        held_.remove(name);
        emit keyChanged(name, false);
    };
    if (command->verb == u"press") {
        press();
    } else if (command->verb == u"release") {
        release();
    } else if (command->verb == u"toggle") {
        const bool holds = hotkeys_.hasKeyUp(name);
        // Without a key-up action there is nothing to hold, so each toggle is a full press and
        // release and leaves nothing in `held_`.
        if (!holds) {
            press();
            release();
        } else if (held_.contains(name)) {
            release();
        } else {
            press();
        }
    } else {
        // Cleared first, so listeners already find no name held.
        held_.clear();
        emit cancelRequested();
    }
    return {};
}
