#include "cli/HotkeyCommand.h"

#include "app/HotkeyCommands.h"
#include "app/HotkeyRegistry.h"
#include "app/SingleInstance.h"
#include "services/SussoStorage.h"

#include <QTextStream>

namespace {

QStringList hotkeyNames() {
    return {QString::fromLatin1(HotkeyRegistry::toggleListen), QString::fromLatin1(HotkeyRegistry::showPanel),
            QString::fromLatin1(HotkeyRegistry::pasteDictate), QString::fromLatin1(HotkeyRegistry::rewriteSelection)};
}

}  // namespace

int runHotkeyCommand(const QString& verb, const QStringList& args) {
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
