#pragma once

#include "platform/RouteWatcher.h"

#include <atomic>
#include <thread>

// Watches the kernel's routing table through a netlink socket, on a thread of its own: online
// while the main table holds a default route (IPv4 or IPv6). Every route or link change makes
// it read the table again; it reports only when the answer changes.
class NetlinkRouteWatcher : public platform::RouteWatcher {
public:
    ~NetlinkRouteWatcher() override;
    void start(std::function<void(bool online)> onChange) override;
    void stop() override;

    // Reads the routing table once; tests and the first report use it.
    static bool hasDefaultRoute();

private:
    void run(std::function<void(bool)> onChange);
    std::thread thread_;
    int wakeFd_ = -1;
    int socketFd_ = -1;
};
