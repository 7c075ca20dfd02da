/*
 * Opens one keyboard session with the portal and sends key events through it. Opening takes
 * CreateSession, SelectDevices and Start in that order, and the path is kept only once all three
 * have succeeded. `calls_` serialises whole operations, while `pathLock_` guards just the path,
 * which the signal thread may clear during a call.
 */
#include "platform/linux/PortalRemoteDesktop.h"

#include "core/Log.h"
#include "platform/linux/PortalRequests.h"

#include <QDBusObjectPath>
#include <QCoreApplication>

const QString PortalRemoteDesktop::interface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

namespace {
const QString domain = QStringLiteral("Susso.PortalRemoteDesktop");
constexpr auto setupLimit = std::chrono::seconds(10);
// A bit in a device mask: asked for in `types` and looked for in the `devices` of the answer.
constexpr uint keyboardDevice = 1;

QString pathIn(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    return value.toString();
}
}  // namespace

PortalRemoteDesktop::PortalRemoteDesktop(QDBusConnection bus, std::chrono::milliseconds startLimit)
    : portal_(std::make_unique<PortalRequests>(std::move(bus))), startLimit_(startLimit) {}

// `path_` and `pathLock_` are destroyed before `portal_`, whose signal thread may still be running
// the closed handler; the handler's own shared references keep both alive.
PortalRemoteDesktop::~PortalRemoteDesktop() {
    QMutexLocker lock(pathLock_.get());
    portal_->closeSession(*path_);
}

Result<void> PortalRemoteDesktop::start() {
    // Held even while the user decides, so a second caller waits and then finds the session open
    // instead of asking again.
    QMutexLocker calls(&calls_);
    const Result<QString> path = ensureStarted();
    if (!path) return std::unexpected(path.error());
    return {};
}

bool PortalRemoteDesktop::isOpen() const {
    QMutexLocker lock(pathLock_.get());
    return !path_->isEmpty();
}

void PortalRemoteDesktop::forget(const QString& path) {
    {
        QMutexLocker lock(pathLock_.get());
        // The signal thread may have cleared the path already, so it is cleared only if it still
        // names this session.
        if (*path_ == path) path_->clear();
    }
    portal_->closeSession(path);
}

// The caller holds `calls_`. `pathLock_` is taken only briefly, so the closed handler never has to
// wait for a portal request.
Result<QString> PortalRemoteDesktop::ensureStarted() {
    {
        QMutexLocker lock(pathLock_.get());
        if (!path_->isEmpty()) return *path_;
    }
    const QString refused = QCoreApplication::translate("PortalRemoteDesktop", "The desktop would not open a session for Susso to press keys");
    const Result<QVariantMap> created = portal_->request(
        interface, QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), PortalRequests::token()}},
        setupLimit, refused);
    if (!created) return std::unexpected(created.error());
    const QString path = pathIn(created->value(QStringLiteral("session_handle")));
    if (path.isEmpty()) return failure(domain, 1, refused + QStringLiteral(": the portal named no session."));
    // Runs on the signal thread, so it captures the shared lock and path rather than `this`.
    portal_->watchSession(path, [lock = pathLock_, current = path_, path] {
        qCInfo(appLog) << "remote desktop portal: the desktop closed the session";
        QMutexLocker locked(lock.get());
        if (*current == path) current->clear();
    });

    const Result<QVariantMap> selected =
        portal_->request(interface, QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(path))},
                         {{QStringLiteral("types"), keyboardDevice}}, setupLimit, refused);
    if (!selected) {
        portal_->closeSession(path);
        return std::unexpected(selected.error());
    }
    // The desktop asks the user now; the answer may take a while.
    qCInfo(appLog) << "remote desktop portal: asking to press keys";
    const Result<QVariantMap> started =
        portal_->request(interface, QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(path)), QString()}, {},
                         startLimit_, QCoreApplication::translate("PortalRemoteDesktop", "The desktop did not let Susso press keys"));
    if (!started) {
        portal_->closeSession(path);
        // Code 3 is how `PortalRequests::request` reports a decline; a timeout or other error
        // passes through with its own message.
        if (started.error().code == 3)
            return failure(domain, 2, QCoreApplication::translate("PortalRemoteDesktop", "Susso wasn't allowed to press keys; it asks again next time."));
        return std::unexpected(started.error());
    }
    // An answer without `devices` is accepted. Otherwise the keyboard bit must be set: a mask of 3
    // passes, a mask of 2 does not.
    if (started->contains(QStringLiteral("devices")) && !(started->value(QStringLiteral("devices")).toUInt() & keyboardDevice)) {
        portal_->closeSession(path);
        return failure(domain, 3, QCoreApplication::translate("PortalRemoteDesktop", "The desktop let Susso in without a keyboard, so it can't press the paste keys."));
    }
    {
        QMutexLocker lock(pathLock_.get());
        *path_ = path;
    }
    qCInfo(appLog) << "remote desktop portal: session started";
    return path;
}

Result<void> PortalRemoteDesktop::keys(const QList<Key>& keys) {
    QMutexLocker calls(&calls_);
    const Result<QString> path = ensureStarted();
    if (!path) return std::unexpected(path.error());
    // QtDBus builds the call's signature from the argument types, so the casts matter: the portal
    // takes a signed keysym and an unsigned state, 1 for down and 0 for up.
    const auto send = [&](quint32 keysym, bool down) {
        return portal_->call(interface, QStringLiteral("NotifyKeyboardKeysym"),
                             {QVariant::fromValue(QDBusObjectPath(*path)), QVariantMap(), int(keysym), uint(down ? 1 : 0)});
    };
    for (const Key& key : keys) {
        // If v fails to go down in a Control+v, releases are sent for both v and Control. Their
        // results are ignored, and the first error is the one reported.
        if (const Result<void> sent = send(key.keysym, key.down); !sent) {
            // Leave no key held down, and start afresh next time.
            for (const Key& up : keys)
                if (!up.down) send(up.keysym, false);
            forget(*path);
            return failure(domain, 4, QCoreApplication::translate("PortalRemoteDesktop", "The desktop did not take the keystrokes: %1").arg(sent.error().message));
        }
    }
    return {};
}
