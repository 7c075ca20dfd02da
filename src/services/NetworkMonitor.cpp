#include "services/NetworkMonitor.h"

#include "platform/RouteWatcher.h"

#include <QMetaObject>

namespace {
std::shared_ptr<platform::RouteWatcher>& boundWatcher() {
    static std::shared_ptr<platform::RouteWatcher> watcher;
    return watcher;
}
}  // namespace

void NetworkMonitor::useRouteWatcher(std::shared_ptr<platform::RouteWatcher> watcher) { boundWatcher() = std::move(watcher); }

NetworkMonitor& NetworkMonitor::shared() {
    static NetworkMonitor* monitor = new NetworkMonitor();
    return *monitor;
}

NetworkMonitor::NetworkMonitor() {
    watcher_ = boundWatcher();
    if (!watcher_) return;
    // The watcher is stopped (its thread joined) before this object goes, so the reports
    // it posts always find the monitor.
    watcher_->start([this](bool online) {
        QMetaObject::invokeMethod(this, [this, online] { store(online); }, Qt::QueuedConnection);
    });
}

NetworkMonitor::~NetworkMonitor() {
    if (watcher_) watcher_->stop();
}

void NetworkMonitor::store(bool online) {
    if (online == isOnline_) return;
    isOnline_ = online;
    emit isOnlineChanged();
}
