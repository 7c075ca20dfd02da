#pragma once

// What the `susso` command says to the running Susso and how it reads the answer, apart from
// the socket. Standard C++ only: the command links nothing but the C and C++ libraries.
#include <cstddef>
#include <string>

namespace launcher {

// The most of an answer read: past this without a newline, the answer is not one.
inline constexpr std::size_t longestAnswer = 4096;

// `susso press NAME`, `release NAME`, `toggle NAME` and `cancel`: the commands this program
// delivers itself. Anything else (options, other verbs, a missing name) goes to the program.
inline bool isHotkeyCommand(int argc, const char* const* argv) {
    if (argc < 2) return false;
    const std::string verb = argv[1];
    if (verb == "cancel") return argc == 2;
    if (verb != "press" && verb != "release" && verb != "toggle") return false;
    return argc == 3 && argv[2][0] != '-' && argv[2][0] != '\0';
}

// The line sent for a hotkey command, without its newline.
inline std::string commandLine(int argc, const char* const* argv) {
    std::string line = argv[1];
    if (argc == 3) line += std::string(" ") + argv[2];
    return line;
}

enum class Answer { delivered, refused, none };

// An answer as it came: "ok\n", or "error SENTENCE\n" with the sentence left in `why`; anything
// else is no answer.
inline Answer readAnswer(const std::string& answer, std::string& why) {
    if (answer == "ok\n") return Answer::delivered;
    if (answer.rfind("error ", 0) == 0 && answer.back() == '\n') {
        why = answer.substr(6, answer.size() - 7);
        return Answer::refused;
    }
    return Answer::none;
}

}  // namespace launcher
