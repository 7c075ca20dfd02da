/*
 * Finds this process's TCP connections to a port by listing its open descriptors in /proc/self/fd,
 * and sets TCP_NODELAY on each. Descriptors that can't be examined are passed over, so one closed
 * during the walk does no harm to the result.
 */
#include "core/TcpLowDelay.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <cstdlib>

namespace {

// The remote port of `fd` when it is a TCP connection; 0 otherwise.
quint16 tcpPeerPort(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return 0;
    int protocol = 0;
    socklen_t length = sizeof protocol;
    if (getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) != 0 || protocol != IPPROTO_TCP) return 0;
    sockaddr_storage peer{};
    length = sizeof peer;
    // Fails for a listening or not yet connected socket, which therefore counts as no match.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return 0;
    if (peer.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
    if (peer.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
    return 0;
}

}  // namespace

int setLowDelayOnConnectionsTo(quint16 port) {
    // tcpPeerPort answers 0 for anything that isn't a TCP connection, so port 0 would match all of
    // those.
    if (port == 0) return 0;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return 0;
    const int own = dirfd(fds);
    int set = 0;
    while (const dirent* entry = readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor opendir itself is using.
        if (end == entry->d_name || *end != '\0' || fd == own) continue;
        if (tcpPeerPort(int(fd)) != port) continue;
        const int on = 1;
        if (setsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0) ++set;
    }
    closedir(fds);
    return set;
}
