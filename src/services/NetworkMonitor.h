#pragma once

#include <QObject>
#include <memory>

namespace platform { class RouteWatcher; }

// Whether the network is there: online while the machine has a default route. Starts true;
// the route watcher reports on its own thread and the answer is handed to the main thread.
class NetworkMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
public:
    // The route watcher the process-wide monitor starts with, bound once at start before the
    // first shared(), until the monitor becomes an object of the composition root. Without one
    // the monitor stays online.
    static void useRouteWatcher(std::shared_ptr<platform::RouteWatcher> watcher);
    static NetworkMonitor& shared();
    // Read on the main thread.
    static bool snapshotIsOnline() { return shared().isOnline(); }

    bool isOnline() const { return isOnline_; }
    ~NetworkMonitor() override;

signals:
    void isOnlineChanged();

private:
    NetworkMonitor();
    void store(bool online);
    bool isOnline_ = true;
    std::shared_ptr<platform::RouteWatcher> watcher_;
};
