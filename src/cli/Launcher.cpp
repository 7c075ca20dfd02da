// The `susso` command. A desktop's key binding runs `susso press NAME` on every key press, and
// loading the whole program (about a hundred libraries) costs over 100 ms before it could
// speak to the running Susso: the first words would be lost in that time. So this small
// program, with no library beyond the C library, sends the hotkey commands itself over the
// running Susso's command socket, and hands everything else to the program (`susso-app`,
// beside it in the build, in libexec/susso once installed) by exec, which keeps the process
// and its arguments as they are. Whenever it can't deliver a command simply (no running
// Susso, an unexpected folder, a busy socket), the program does it, with its own retries
// and sentences.
#include "cli/LauncherLines.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

// The folder the running Susso listens in, as the program chooses it first: the session's
// runtime folder, else the temporary folder. Empty when it is not a private folder of ours.
std::string commandFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
        folder = std::string(runtime) + "/susso";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        folder = base + "/susso-" + std::to_string(getuid());
    }
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

long long nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1'000'000;
}

enum class Sent { delivered, refused, notDelivered, noAnswer };

// Sends one command line and reads the answer line. `refused` leaves the sentence in `why`.
Sent send(const std::string& socketPath, const std::string& line, std::string& why) {
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path) return Sent::notDelivered;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Sent::notDelivered;
    // A full queue would make connect wait: a quarter of a second, then the program's retries.
    const timeval quarter{0, 250'000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &quarter, sizeof quarter);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return Sent::notDelivered;
    }
    const std::string message = line + "\n";
    if (send(fd, message.data(), message.size(), MSG_NOSIGNAL) != ssize_t(message.size())) {
        close(fd);
        return Sent::noAnswer;
    }
    std::string answer;
    const long long deadline = nowMs() + 5000;
    while (answer.find('\n') == std::string::npos && answer.size() < launcher::longestAnswer) {
        const long long left = deadline - nowMs();
        if (left <= 0) break;
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        answer.append(buffer, size_t(got));
    }
    close(fd);
    switch (launcher::readAnswer(answer, why)) {
    case launcher::Answer::delivered: return Sent::delivered;
    case launcher::Answer::refused: return Sent::refused;
    case launcher::Answer::none: break;
    }
    return Sent::noAnswer;
}

// This command's own path.
std::string selfPath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = '\0';
    return self;
}

// The program itself: beside this one in the build, under libexec once installed.
std::string programPath(const std::string& self) {
    if (self.empty()) return {};
    std::string dir(self);
    dir.erase(dir.rfind('/'));
    for (const std::string candidate : {dir + "/susso-app", dir + "/../" SUSSO_LIBEXEC_DIR "/susso/susso-app"})
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (launcher::isHotkeyCommand(argc, argv)) {
        if (const std::string folder = commandFolder(); !folder.empty()) {
            const std::string line = launcher::commandLine(argc, argv);
            std::string why;
            switch (send(folder + "/instance.sock", line, why)) {
            case Sent::delivered: return 0;
            case Sent::refused:
                // The only command it refuses in this shape names no hotkey of its own.
                std::fprintf(stderr, "susso: %s\n", why.c_str());
                return 2;
            case Sent::noAnswer:
                std::fprintf(stderr, "susso: Susso is running but didn't answer; it may be starting or stuck.\n");
                return 1;
            case Sent::notDelivered: break;
            }
        }
    }
    const std::string self = selfPath();
    const std::string program = programPath(self);
    if (program.empty()) {
        std::fprintf(stderr, "susso: the program susso-app is missing beside this command; reinstall Susso.\n");
        return 127;
    }
    // The program names this command, not itself, where it writes how to start Susso (the
    // autostart entry).
    setenv("SUSSO_COMMAND", self.c_str(), 1);
    execv(program.c_str(), argv);
    std::fprintf(stderr, "susso: couldn't start %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}
