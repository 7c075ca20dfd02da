#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class PrivateBus;

// A notification server (org.freedesktop.Notifications) on a test's bus: it keeps every Notify
// call and answers with an id, the one it was asked to replace where there was one.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        QString appName;
        uint replaces = 0;
        QString icon;
        QString summary;
        QString body;
        QVariantMap hints;
        uint id = 0;
    };

    explicit StandInNotifications(const PrivateBus& bus);
    ~StandInNotifications() override;
    bool isServing() const;

    QList<Notification> received;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QDBusConnection bus_;
    uint lastId_ = 0;
};
