#include "platform/linux/FreedesktopNotifications.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

const QString FreedesktopNotifications::service = QStringLiteral("org.freedesktop.Notifications");
const QString FreedesktopNotifications::path = QStringLiteral("/org/freedesktop/Notifications");
const QString FreedesktopNotifications::interface = QStringLiteral("org.freedesktop.Notifications");

namespace {

// The application's desktop entry and icon name: the server shows Susso's name and icon.
const QString appId = QStringLiteral("com.orvane.susso");
// The server's own time-out for the message.
constexpr int serverTimeout = -1;

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void FreedesktopNotifications::notify(const QString& kind, const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), appId}};
    call << QStringLiteral("Susso") << shown_.value(kind, 0u) << appId << summary << body << QStringList() << hints
         << serverTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, kind](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<uint> reply = *done;
        if (reply.isError()) {
            // No server runs, or it refused: the message is lost, as on a desktop that shows none.
            qCInfo(appLog).noquote() << "desktop notification not shown:" << reply.error().message();
            return;
        }
        shown_.insert(kind, reply.value());
    });
}
