/*
 * Reports whether the machine has a default route, and when that changes. start() opens a netlink
 * socket for notifications and an eventfd for waking, then starts a thread that sleeps in poll()
 * on both. A notification is only a prompt: its content is thrown away, and dumpHasDefaultRoute()
 * reads the table over a short-lived socket of its own. stop() writes to the eventfd, joins the
 * thread and only then closes both descriptors. onChange runs on that thread, so it must not call
 * stop().
 */
#include "platform/linux/NetlinkRouteWatcher.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// One dump of the routing table; true when the main table has a route to everywhere.
bool dumpHasDefaultRoute() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return true;  // can't tell: keep the optimistic answer
    struct {
        nlmsghdr header;
        rtmsg route;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.route.rtm_family = AF_UNSPEC;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
        ::close(fd);
        return true;
    }

    bool found = false;
    std::vector<char> buffer(32 * 1024);
    for (bool done = false; !done;) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        int remaining = int(n);
        // One recv() can return several messages and a dump can span several recv() calls, so the
        // outer loop goes on until NLMSG_DONE or NLMSG_ERROR.
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(h, remaining); h = NLMSG_NEXT(h, remaining)) {
            if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            if (h->nlmsg_type != RTM_NEWROUTE) continue;
            const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(h));
            // rtm_table has only 8 bits; a table such as 1000 is named in the RTA_TABLE attribute,
            // which therefore overrides it when present.
            unsigned table = route->rtm_table;
            int attrLength = int(RTM_PAYLOAD(h));
            for (auto* a = RTM_RTA(route); RTA_OK(a, attrLength); a = RTA_NEXT(a, attrLength))
                if (a->rta_type == RTA_TABLE) std::memcpy(&table, RTA_DATA(a), sizeof table);
            if (route->rtm_dst_len == 0 && table == RT_TABLE_MAIN && route->rtm_type == RTN_UNICAST) found = true;
        }
    }
    ::close(fd);
    return found;
}

}  // namespace

bool NetlinkRouteWatcher::hasDefaultRoute() { return dumpHasDefaultRoute(); }

NetlinkRouteWatcher::~NetlinkRouteWatcher() { stop(); }

void NetlinkRouteWatcher::start(std::function<void(bool online)> onChange) {
    if (thread_.joinable()) return;
    socketFd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socketFd_ >= 0) {
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        local.nl_groups = RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE | RTMGRP_LINK;
        if (::bind(socketFd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(socketFd_);
            // The thread still starts without notifications: run() gives its one report and then
            // waits for stop().
            socketFd_ = -1;
        }
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this, onChange = std::move(onChange)] { run(onChange); });
}

void NetlinkRouteWatcher::stop() {
    if (!thread_.joinable()) return;
    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
    ::close(wakeFd_);
    if (socketFd_ >= 0) ::close(socketFd_);
    wakeFd_ = socketFd_ = -1;
}

void NetlinkRouteWatcher::run(std::function<void(bool)> onChange) {
    // The socket was bound in start(), before this first read, so a change that comes after it is
    // queued for the poll() below.
    bool last = dumpHasDefaultRoute();
    onChange(last);
    if (socketFd_ < 0) {
        // No notifications to be had: wait for stop() only.
        pollfd wake{wakeFd_, POLLIN, 0};
        while (::poll(&wake, 1, -1) < 0 && errno == EINTR) {}
        return;
    }
    std::vector<char> buffer(16 * 1024);
    for (;;) {
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {socketFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        // Drain whatever arrived; the table is read afresh anyway. An overrun (ENOBUFS)
        // also lands here and is answered the same way.
        while (::recv(socketFd_, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0 || errno == ENOBUFS) {}
        // Read after the drain: a change during the dump leaves a new message in the socket and
        // brings another round.
        const bool now = dumpHasDefaultRoute();
        if (now != last) {
            last = now;
            onChange(now);
        }
    }
}
