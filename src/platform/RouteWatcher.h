#pragma once

#include <functional>

namespace platform {

// Watches whether the machine has a default route. After start() it reports the current
// answer once, then every change, on a thread of its own.
class RouteWatcher {
public:
    virtual ~RouteWatcher() = default;
    virtual void start(std::function<void(bool online)> onChange) = 0;
    virtual void stop() = 0;
};

}  // namespace platform
