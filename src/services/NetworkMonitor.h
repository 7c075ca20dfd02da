#pragma once

#include <QObject>
#include <memory>

namespace platform { class RouteWatcher; }

// Whether the network is there: online while the machine has a default route. Starts true;
// the route watcher reports on its own thread and the answer is handed to the main thread.
// Without a watcher it stays online. Read on the main thread.
class NetworkMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
public:
    explicit NetworkMonitor(std::shared_ptr<platform::RouteWatcher> watcher, QObject* parent = nullptr);
    ~NetworkMonitor() override;

    bool isOnline() const { return isOnline_; }

signals:
    void isOnlineChanged();

private:
    void store(bool online);
    bool isOnline_ = true;
    std::shared_ptr<platform::RouteWatcher> watcher_;
};
