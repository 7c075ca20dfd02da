/*
 * Serves the notification interface on a private bus. The constructor exports the object before it
 * claims the service name, so a caller who sees the name finds the object; the destructor gives
 * them up in the reverse order.
 */
#include "support/platform/linux/StandInNotifications.h"

#include "support/platform/linux/StandInPortal.h"

#include <QDBusConnectionInterface>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

StandInNotifications::StandInNotifications(const PrivateBus& bus) : bus_(bus.connect(QStringLiteral("stand-in notifications"))) {
    bus_.registerObject(path, this, QDBusConnection::ExportAllSlots);
    bus_.registerService(service);
}

StandInNotifications::~StandInNotifications() {
    bus_.unregisterService(service);
    bus_.unregisterObject(path);
}

bool StandInNotifications::isServing() const {
    // A name held by some other connection does not count.
    return bus_.isConnected() && bus_.interface() && bus_.interface()->serviceOwner(service).value() == bus_.baseService();
}

uint StandInNotifications::Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                                  const QString& body, const QStringList&, const QVariantMap& hints, int) {
    // From a fresh start, replacesId 0 gives id 1; a later call with replacesId 1 gives 1 again
    // and leaves the counter alone.
    const uint id = replacesId ? replacesId : ++lastId_;
    received.append({appName, replacesId, appIcon, summary, body, hints, id});
    return id;
}
