/*
 * Decides from the first argument whether to print help or the version, run a command without the
 * desktop, or start the application. Commands come from the headlessCommands() table, which also
 * fills the help text, so a new entry there is listed and dispatched with no change here.
 */
#include "cli/HeadlessCommands.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

int runApplication(int argc, char** argv);  // src/app/Main.cpp

namespace {

void printHelp() {
    QTextStream out(stdout);
    out << "Usage: susso [COMMAND] [ARGS…]\n\n"
           "With no command, starts Susso on your desktop (a second start shows the running\n"
           "one's transcript panel).\n\n"
           "Commands:\n";
    for (const auto& command : headlessCommands())
        out << "  " << QString::fromLatin1(command.name).leftJustified(12) << QString::fromUtf8(command.summary) << '\n';
    out << "  " << QStringLiteral("--help").leftJustified(12) << "Show this help\n"
        << "  " << QStringLiteral("--version").leftJustified(12) << "Show the version\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        const char* first = argv[1];
        // Compared before the table, so a command named "help" in it could not be reached.
        if (!std::strcmp(first, "--help") || !std::strcmp(first, "-h") || !std::strcmp(first, "help")) {
            printHelp();
            return 0;
        }
        if (!std::strcmp(first, "--version")) {
            std::printf("susso %s\n", SUSSO_VERSION);
            return 0;
        }
        for (const auto& command : headlessCommands()) {
            if (std::strcmp(first, command.name) != 0) continue;
            // Made only for a matched command and before arguments() is read, which needs it.
            QCoreApplication app(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Susso"));
            // Drops the program and command names: "susso transcribe --raw a.wav" passes on
            // "--raw" and "a.wav".
            QStringList args = QCoreApplication::arguments().mid(2);
            return command.run(args);
        }
        // An unknown word is an error, but an unknown option falls through to runApplication.
        if (first[0] != '-') {
            std::fprintf(stderr, "susso: there is no command \"%s\". Run \"susso --help\" to see the commands.\n", first);
            return 2;
        }
    }
    return runApplication(argc, argv);
}
