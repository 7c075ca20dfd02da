#pragma once

#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

// Desktop notifications through the notification server on the session bus
// (org.freedesktop.Notifications, which GNOME Shell, Plasma and the notification daemons of
// the other desktops provide). Calls go out without waiting for the answer; the id the server
// answers is kept per kind, so the next of that kind replaces it. Main thread only.
class FreedesktopNotifications : public QObject, public platform::Notifications {
    Q_OBJECT
public:
    static const QString service;
    static const QString path;
    static const QString interface;

    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void notify(const QString& kind, const QString& summary, const QString& body) override;

private:
    QDBusConnection bus_;
    QHash<QString, uint> shown_;
};
