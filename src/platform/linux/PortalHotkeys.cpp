/*
 * Offers global hotkeys through the desktop portal. grab() and release() only edit triggers_, the
 * wanted set, and schedule a bind; bind() then replaces the whole session, since the portal lets a
 * session bind its shortcuts only once. The D-Bus requests block, so bindSession() runs on a pool
 * thread and its result returns through a QFutureWatcher to this object's thread, where the
 * members are changed. Activated and Deactivated signals go through idOf() to the pressed and
 * released handlers, with held_ pairing them. A refused bind, or a session closed by the desktop,
 * is reported through the lost handler.
 */
#include "platform/linux/PortalHotkeys.h"

#include <QCoreApplication>

#include "core/BlockingPool.h"
#include "core/Log.h"
#include "platform/linux/PortalRequests.h"
#include "platform/linux/X11Keys.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QFutureWatcher>
#include <QPromise>
#include <QTimer>

#include <X11/Xlib.h>

const QString PortalHotkeys::interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

namespace {

// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// be done at global scope.
Q_DECLARE_METATYPE(PortalShortcut)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

constexpr auto setupLimit = std::chrono::seconds(10);
// Binding may show the desktop's dialog for choosing the keys.
constexpr auto bindLimit = std::chrono::seconds(60);

// Opens a session (after closing `old`) and binds `shortcuts` in it.
Result<QString> bindSession(PortalRequests& portal, const QString& old, const QList<PortalShortcut>& shortcuts) {
    portal.closeSession(old);
    // An empty set succeeds with an empty path: after the last release() the old session is closed
    // and no new one is opened.
    if (shortcuts.isEmpty()) return QString();
    const QString refused = QCoreApplication::translate("PortalHotkeys", "The desktop did not take Susso's hotkeys");
    const Result<QVariantMap> created =
        portal.request(PortalHotkeys::interface, QStringLiteral("CreateSession"), {},
                       {{QStringLiteral("session_handle_token"), PortalRequests::token()}}, setupLimit, refused);
    if (!created) return std::unexpected(created.error());
    const QVariant handle = created->value(QStringLiteral("session_handle"));
    // The handle is accepted as an object path or as a plain string.
    const QString path = handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                                       : handle.toString();
    if (path.isEmpty()) return failure(QStringLiteral("Susso.PortalHotkeys"), 1, refused + QStringLiteral(": the portal named no session."));
    const Result<QVariantMap> bound = portal.request(
        PortalHotkeys::interface, QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(shortcuts), QString()}, {}, bindLimit, refused);
    if (!bound) {
        // The caller gets an error and not the path, so the new session has to be closed here.
        portal.closeSession(path);
        return std::unexpected(bound.error());
    }
    return path;
}

}  // namespace

PortalHotkeys::PortalHotkeys(QDBusConnection bus, QObject* parent)
    : QObject(parent), portal_(std::make_shared<PortalRequests>(bus)) {
    // Once per process and before the first bind: QtDBus can't marshal the list of shortcuts until
    // both types are registered.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    (void)registered;
    bus.connect(PortalRequests::service, PortalRequests::objectPath, interface, QStringLiteral("Activated"), this,
                SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus.connect(PortalRequests::service, PortalRequests::objectPath, interface, QStringLiteral("Deactivated"), this,
                SLOT(deactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalHotkeys::~PortalHotkeys() {
    QDBusConnection bus = portal_->bus();
    bus.disconnect(PortalRequests::service, PortalRequests::objectPath, interface, QStringLiteral("Activated"), this,
                   SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus.disconnect(PortalRequests::service, PortalRequests::objectPath, interface, QStringLiteral("Deactivated"), this,
                   SLOT(deactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    watch(session_, false);
    portal_->closeSession(session_);
}

// Connects or disconnects the session's Closed signal. It is sent from the session's own object
// path, so bind() has to move the subscription with each new session; an empty path means no
// session and is ignored.
void PortalHotkeys::watch(const QString& session, bool on) {
    if (session.isEmpty()) return;
    QDBusConnection bus = portal_->bus();
    if (on)
        bus.connect(PortalRequests::service, session, PortalRequests::sessionInterface, QStringLiteral("Closed"), this,
                    SLOT(sessionClosed(QVariantMap, QDBusMessage)));
    else
        bus.disconnect(PortalRequests::service, session, PortalRequests::sessionInterface, QStringLiteral("Closed"), this,
                       SLOT(sessionClosed(QVariantMap, QDBusMessage)));
}

// The desktop ended the session: its shortcuts do nothing now, which each hotkey reports.
void PortalHotkeys::sessionClosed(const QVariantMap&, const QDBusMessage& message) {
    // bind() empties session_ while it works, so a late Closed from the session being replaced is
    // ignored here.
    if (message.path() != session_) return;
    qCInfo(appLog) << "global shortcuts portal: the desktop closed the session";
    watch(session_, false);
    session_.clear();
    const QList<int> ids = triggers_.keys();
    // Cleared before the handlers run, so a handler that calls grab() again doesn't have its new
    // entry wiped.
    triggers_.clear();
    for (int id : ids) {
        // A hotkey still down is released first, so that its press doesn't stay open once the
        // session is gone.
        if (held_.remove(id) && handlers_.released) handlers_.released(id);
        if (handlers_.lost) handlers_.lost(id, Outcome::byDesktopOnPress);
    }
}

// Writes a combination as the portal's trigger text, modifiers in a fixed order and then the X11
// keysym name: Ctrl+Shift+F5 gives “CTRL+SHIFT+F5”. Empty when the key has no keysym or the keysym
// no name, which grab() turns into noSuchKey.
QString PortalHotkeys::trigger(QKeyCombination keys) {
    const unsigned long keysym = x11keys::keysymForKey(keys.key());
    const char* name = keysym ? XKeysymToString(keysym) : nullptr;
    if (!name) return {};
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::ControlModifier) parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier) parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier) parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier) parts << QStringLiteral("LOGO");
    parts << QString::fromLatin1(name);
    return parts.join(u'+');
}

// Answers before the desktop has been asked: grabbed means accepted for the next bind, and a
// refusal comes later through the lost handler. `id` is an index into names_. Repeating the same
// combination causes no new bind.
platform::HotkeyGrabber::Outcome PortalHotkeys::grab(int id, QKeyCombination keys) {
    if (id < 0 || id >= names_.size()) return Outcome::noSuchKey;
    const QString wanted = trigger(keys);
    if (wanted.isEmpty()) return Outcome::noSuchKey;
    if (triggers_.value(id) != wanted || !triggers_.contains(id)) {
        if (held_.remove(id) && handlers_.released) handlers_.released(id);
        triggers_.insert(id, wanted);
        scheduleBind();
    }
    return Outcome::grabbed;
}

void PortalHotkeys::release(int id) {
    if (held_.remove(id) && handlers_.released) handlers_.released(id);
    if (triggers_.remove(id)) scheduleBind();
}

// A known shortcut that is no longer wanted also gives -1, so signals still on their way after
// release() are dropped.
int PortalHotkeys::idOf(const QString& shortcut) const {
    for (int id = 0; id < names_.size(); ++id)
        if (names_[id].name == shortcut) return triggers_.contains(id) ? id : -1;
    return -1;
}

void PortalHotkeys::activated(const QDBusObjectPath&, const QString& shortcut, qulonglong, const QVariantMap&) {
    const int id = idOf(shortcut);
    // A second Activated without a Deactivated between them is ignored, so a press is reported
    // once.
    if (id < 0 || held_.contains(id)) return;
    held_.insert(id);
    if (handlers_.pressed) handlers_.pressed(id);
}

void PortalHotkeys::deactivated(const QDBusObjectPath&, const QString& shortcut, qulonglong, const QVariantMap&) {
    const int id = idOf(shortcut);
    if (id < 0 || !held_.remove(id)) return;
    if (handlers_.released) handlers_.released(id);
}

void PortalHotkeys::scheduleBind() {
    if (scheduled_) return;
    scheduled_ = true;
    // The registry grabs its hotkeys one by one: they are bound together.
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        bind();
    });
}

void PortalHotkeys::bind() {
    if (binding_) {
        // Bound again once the binding under way is done.
        scheduleBindAfter_ = true;
        return;
    }
    binding_ = true;
    QList<PortalShortcut> shortcuts;
    for (auto it = triggers_.begin(); it != triggers_.end(); ++it)
        shortcuts.append({names_[it.key()].name,
                          {{QStringLiteral("description"), names_[it.key()].description},
                           {QStringLiteral("preferred_trigger"), it.value()}}});
    // The ids of this attempt: if it fails, a hotkey added meanwhile is not reported lost but
    // waits for the next bind.
    const QList<int> ids = triggers_.keys();
    const QString old = std::exchange(session_, QString());
    watch(old, false);
    auto* watcher = new QFutureWatcher<Result<QString>>(this);
    connect(watcher, &QFutureWatcher<Result<QString>>::finished, this, [this, watcher, ids] {
        const Result<QString> session = watcher->result();
        watcher->deleteLater();
        binding_ = false;
        if (session) {
            session_ = *session;
            watch(session_, true);
            if (!session_.isEmpty()) qCInfo(appLog) << "global shortcuts portal: bound" << ids.size() << "hotkeys";
        } else {
            qCWarning(appLog).noquote() << "global shortcuts portal:" << session.error().message;
            for (int id : ids) {
                // Released while the attempt ran, so there is no loss to report.
                if (!triggers_.remove(id)) continue;
                if (held_.remove(id) && handlers_.released) handlers_.released(id);
                if (handlers_.lost) handlers_.lost(id, Outcome::byDesktopOnPress);
            }
        }
        // binding_ is already false here, so this bind() goes ahead, with the triggers as they
        // stand now.
        if (std::exchange(scheduleBindAfter_, false)) bind();
    });
    auto promise = std::make_shared<QPromise<Result<QString>>>();
    watcher->setFuture(promise->future());
    promise->start();
    // The job holds copies and a shared pointer to the portal, not `this`, so it may finish after
    // this object is gone.
    blockingPool().start([promise, portal = portal_, old, shortcuts] {
        promise->addResult(bindSession(*portal, old, shortcuts));
        promise->finish();
    });
}
