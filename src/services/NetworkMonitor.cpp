#include "services/NetworkMonitor.h"

#include "platform/RouteWatcher.h"

#include <QMetaObject>

NetworkMonitor::NetworkMonitor(std::shared_ptr<platform::RouteWatcher> watcher, QObject* parent)
    : QObject(parent), watcher_(std::move(watcher)) {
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
