// The command lines that reach the running Susso over its socket, and the answers the `susso`
// command reads back. Every line is read the way the running app reads it; a line the `susso`
// command sends for a hotkey it names is taken, and whatever the app answers, the command
// reads it as an answer, never as silence.
#include "FuzzSupport.h"
#include "app/HotkeyCommands.h"
#include "app/SingleInstance.h"
#include "cli/LauncherLines.h"

#include <string>
#include <vector>

namespace {

const QStringList names{QStringLiteral("toggleListen"), QStringLiteral("showPanel"), QStringLiteral("pasteDictate"),
                        QStringLiteral("rewriteSelection"), QStringLiteral("pasteLastTranscript")};

// The answer line the running app writes for `line` (SingleInstance::answer over
// HotkeyCommands::run).
std::string answerFor(const QString& line) {
    const auto command = HotkeyCommands::parse(line.trimmed().split(u' ', Qt::SkipEmptyParts), names);
    if (command) return "ok\n";
    return "error " + command.error().message.toStdString() + "\n";
}

// What the `susso` command reads of an answer: up to the newline, no more than its limit.
std::string readBack(const std::string& answer) {
    const std::size_t end = answer.find('\n');
    std::size_t take = end == std::string::npos ? answer.size() : end + 1;
    if (take > launcher::longestAnswer) take = launcher::longestAnswer;
    return answer.substr(0, take);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    // As a line sent to the socket.
    const QString line = QString::fromUtf8(input).trimmed();
    const auto command = HotkeyCommands::parse(line.split(u' ', Qt::SkipEmptyParts), names);
    if (command) {
        FUZZ_CHECK(command->verb == u"cancel" || names.contains(command->name), "a command names a hotkey");
        FUZZ_CHECK(command->line() == line.split(u' ', Qt::SkipEmptyParts).join(u' '), "a command reads back as its line");
    } else {
        FUZZ_CHECK(!command.error().message.isEmpty(), "a refusal says why");
    }

    // As the words of `susso VERB NAME`, split where a shell would have split them.
    std::vector<std::string> words{"susso"};
    std::string word;
    for (char c : input) {
        if (c == '\0' || c == '\n') continue;  // no argument holds either
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    const int argc = int(argv.size());
    if (!launcher::isHotkeyCommand(argc, argv.data())) return 0;

    const std::string sent = launcher::commandLine(argc, argv.data());
    FUZZ_CHECK(sent.find('\n') == std::string::npos, "a command is one line");
    if (qint64(sent.size()) + 1 > SingleInstance::longestLine) return 0;  // the app refuses a longer line before reading it
    const QString received = QString::fromUtf8(sent);
    if (argc == 3 && names.contains(QString::fromUtf8(argv[2])))
        FUZZ_CHECK(answerFor(received) == "ok\n", "a hotkey command the susso command sends is taken");
    std::string why;
    const auto read = launcher::readAnswer(readBack(answerFor(received)), why);
    FUZZ_CHECK(read != launcher::Answer::none, "the susso command reads every answer the app gives");
    return 0;
}
