#pragma once

#include <QString>

namespace platform {

// Short messages the desktop shows outside Susso's windows (a notification bubble). Sending
// never waits; a desktop that shows none drops them.
class Notifications {
public:
    virtual ~Notifications() = default;

    // Shows `summary` and `body`. One of the same `kind` as an earlier one replaces it where
    // the desktop can, so repeats of one event don't pile up.
    virtual void notify(const QString& kind, const QString& summary, const QString& body) = 0;
};

}  // namespace platform
