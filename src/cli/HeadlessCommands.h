#pragma once

#include <QStringList>
#include <functional>
#include <optional>

// Commands that run without a display: `susso NAME ARGS…`. Each takes its own arguments
// (without the program and command names) and answers the process's exit code.
struct HeadlessCommand {
    const char* name;
    const char* summary;
    std::function<int(const QStringList& args)> run;
};

const std::vector<HeadlessCommand>& headlessCommands();
