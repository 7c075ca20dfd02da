/*
 * Turns the portal's two-step exchange, a method reply and a later Response signal, into one
 * blocking call. The caller enters its request path in a shared table, subscribes, makes the call
 * and sleeps until the signal thread fills in the entry. Closed sessions take a similar route to
 * handlers kept by session path. One mutex guards both tables and is not held during a D-Bus call
 * or while a handler runs.
 */
#include "platform/linux/PortalRequests.h"

#include "core/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

const QString PortalRequests::service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalRequests::objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalRequests::sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString domain = QStringLiteral("Susso.Portal");
// Bounds the wait for the method reply only; the `limit` of a request starts counting after that
// reply.
constexpr int callTimeoutMs = 3000;

struct Response {
    uint code = 0;
    QVariantMap results;
};

}  // namespace

struct PortalSignalState {
    QMutex mutex;
    // Shared by all waiting requests, so each woken thread must check its own entry.
    QWaitCondition answered;
    // Requests waiting for their Response, by path; a value once it arrived.
    QHash<QString, std::optional<Response>> pending;
    // Handlers by session path; an entry is taken out before its handler runs, so it runs at most
    // once.
    QHash<QString, std::function<void()>> sessions;
};

// The portal's signals to us, taken on a thread of their own.
class PortalSignals : public QObject {
    Q_OBJECT
public:
    explicit PortalSignals(std::shared_ptr<PortalSignalState> state) : state_(std::move(state)) {}

public slots:
    // The signal comes from the Request object, so its path is the key in `pending`. An answer to
    // a request already given up finds no entry and is dropped.
    void response(uint code, const QVariantMap& results, const QDBusMessage& message) {
        QMutexLocker lock(&state_->mutex);
        auto it = state_->pending.find(message.path());
        if (it == state_->pending.end()) return;
        *it = Response{code, results};
        // Waking a single thread could pick one that waits for another request and leave the right
        // one asleep.
        state_->answered.wakeAll();
    }

    void closed(const QVariantMap&, const QDBusMessage& message) {
        std::function<void()> handler;
        {
            QMutexLocker lock(&state_->mutex);
            handler = state_->sessions.take(message.path());
        }
        // Called with the mutex released. The handler of PortalRemoteDesktop takes its path lock,
        // and that class's destructor holds the path lock while `closeSession` takes this mutex;
        // holding both here could deadlock.
        if (handler) handler();
    }

private:
    std::shared_ptr<PortalSignalState> state_;
};

PortalRequests::PortalRequests(QDBusConnection bus) : bus_(std::move(bus)), state_(std::make_shared<PortalSignalState>()) {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("portal signals"));
    signals_ = new PortalSignals(state_);
    // Slots then run in the new thread's event loop, so answers arrive even while the calling
    // thread is blocked in `request`.
    signals_->moveToThread(thread_);
    thread_->start();
}

PortalRequests::~PortalRequests() {
    QStringList sessions;
    {
        QMutexLocker lock(&state_->mutex);
        // The paths are copied because `closeSession` locks the same mutex, which is not
        // recursive, and changes the table.
        sessions = state_->sessions.keys();
    }
    for (const QString& path : sessions) closeSession(path);
    thread_->quit();
    // The thread must have ended before `signals_` is deleted, or a slot could still be running on
    // it.
    thread_->wait();
    delete signals_;
    delete thread_;
}

QString PortalRequests::token() {
    // The counter keeps tokens distinct within the process and is atomic because any thread may
    // ask. The token ends up in an object path, so it holds only letters, digits and underscores.
    static std::atomic<quint64> counter{0};
    return QStringLiteral("susso%1_%2").arg(++counter).arg(QRandomGenerator::global()->generate());
}

QString PortalRequests::requestPath(const QString& token) const {
    // ":1.42" becomes "1_42".
    QString sender = bus_.baseService().mid(1);
    sender.replace(u'.', u'_');
    // For ":1.42" and the token "susso1_7" this gives
    // "/org/freedesktop/portal/desktop/request/1_42/susso1_7".
    return QStringLiteral("%1/request/%2/%3").arg(objectPath, sender, token);
}

Result<QVariantMap> PortalRequests::request(const QString& interface, const QString& method, const QVariantList& args,
                                            QVariantMap options, std::chrono::milliseconds limit, const QString& refused) {
    const QString handleToken = token();
    options.insert(QStringLiteral("handle_token"), handleToken);
    QString path = requestPath(handleToken);
    {
        QMutexLocker lock(&state_->mutex);
        // The empty entry must exist before the signal can arrive, since `response` ignores
        // unknown paths.
        state_->pending.insert(path, std::nullopt);
    }
    const auto listen = [this](const QString& at) {
        bus_.connect(service, at, requestInterface, QStringLiteral("Response"), signals_,
                     SLOT(response(uint, QVariantMap, QDBusMessage)));
    };
    const auto forget = [this](const QString& at) {
        bus_.disconnect(service, at, requestInterface, QStringLiteral("Response"), signals_,
                        SLOT(response(uint, QVariantMap, QDBusMessage)));
        QMutexLocker lock(&state_->mutex);
        state_->pending.remove(at);
    };
    listen(path);

    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(QVariantList(args) << options);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // A failed call leaves no Request to wait for, so the entry and the subscription go at
        // once.
        forget(path);
        return failure(domain, 1, QStringLiteral("%1: the desktop portal answered \"%2\".").arg(refused, reply.errorMessage()));
    }
    // A portal older than handle tokens names another path; its answer may come there.
    const QString named = qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
    if (!named.isEmpty() && named != path) {
        {
            QMutexLocker lock(&state_->mutex);
            state_->pending.remove(path);
            state_->pending.insert(named, std::nullopt);
        }
        bus_.disconnect(service, path, requestInterface, QStringLiteral("Response"), signals_,
                        SLOT(response(uint, QVariantMap, QDBusMessage)));
        // The wait, the cleanup and the Close below all use `path`, so it has to follow the name
        // the portal gave.
        path = named;
        listen(path);
    }

    std::optional<Response> response;
    {
        QDeadlineTimer deadline(limit);
        QMutexLocker lock(&state_->mutex);
        // An answer that came before the reply is found here without waiting. Wake-ups meant for
        // other requests go round again, and the deadline is a fixed point in time, so they don't
        // extend the limit.
        while (!(response = state_->pending.value(path)))
            if (!state_->answered.wait(&state_->mutex, deadline)) break;
    }
    forget(path);
    if (!response) {
        // Tells the portal to drop the request nobody waits for any more, without waiting for a
        // reply.
        bus_.send(QDBusMessage::createMethodCall(service, path, requestInterface, QStringLiteral("Close")));
        return failure(domain, 2,
                       QStringLiteral("%1: no answer came within %2 s.").arg(refused).arg(qlonglong(limit.count() / 1000)));
    }
    // The error codes matter to callers: PortalRemoteDesktop recognises a declined request by its
    // 3.
    switch (response->code) {
    case 0: return response->results;
    case 1: return failure(domain, 3, QStringLiteral("%1: the request was declined.").arg(refused));
    default: return failure(domain, 4, QStringLiteral("%1: the desktop portal ended the request.").arg(refused));
    }
}

Result<void> PortalRequests::call(const QString& interface, const QString& method, const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(args);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failure(domain, 5, QStringLiteral("The desktop portal refused %1: %2").arg(method, reply.errorMessage()));
    return {};
}

void PortalRequests::watchSession(const QString& path, std::function<void()> closed) {
    {
        QMutexLocker lock(&state_->mutex);
        // Stored before subscribing, so that a signal finds its handler. Watching the same path
        // again replaces the earlier handler.
        state_->sessions.insert(path, std::move(closed));
    }
    bus_.connect(service, path, sessionInterface, QStringLiteral("Closed"), signals_, SLOT(closed(QVariantMap, QDBusMessage)));
}

void PortalRequests::closeSession(const QString& path) {
    if (path.isEmpty()) return;
    {
        QMutexLocker lock(&state_->mutex);
        // Removed first, so closing a session ourselves doesn't report it as closed by the
        // desktop; a handler the signal thread has already taken may still run.
        state_->sessions.remove(path);
    }
    bus_.disconnect(service, path, sessionInterface, QStringLiteral("Closed"), signals_, SLOT(closed(QVariantMap, QDBusMessage)));
    bus_.send(QDBusMessage::createMethodCall(service, path, sessionInterface, QStringLiteral("Close")));
}

QSet<QString> portalInterfacesOn(QDBusConnection bus, int timeoutMs) {
    QDBusConnectionInterface* names = bus.interface();
    if (!names) return {};
    const QDBusReply<bool> running = names->isServiceRegistered(PortalRequests::service);
    // A portal that isn't running but can be started counts too: the Introspect call below makes
    // the bus start it.
    if (!(running.isValid() && running.value()) && !names->activatableServiceNames().value().contains(PortalRequests::service))
        return {};
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(PortalRequests::service, PortalRequests::objectPath,
                                       QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")),
        QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    // Picks the names out of the introspection XML: "org.freedesktop.portal.RemoteDesktop" is
    // captured, while "org.freedesktop.DBus.Properties" lacks the prefix and is passed over.
    static const QRegularExpression interfaceName(QStringLiteral("<interface\\s+name=\"(org\\.freedesktop\\.portal\\.[A-Za-z0-9_.]+)\""));
    QSet<QString> interfaces;
    for (const auto& match : interfaceName.globalMatch(reply.arguments().value(0).toString())) interfaces.insert(match.captured(1));
    return interfaces;
}

int portalVersionOn(QDBusConnection bus, const QString& interface, int timeoutMs) {
    QDBusMessage get = QDBusMessage::createMethodCall(PortalRequests::service, PortalRequests::objectPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return 0;
    bool ok = false;
    // Properties.Get wraps its value in a D-Bus variant, which has to be unwrapped before the
    // number can be read. A value that isn't a number gives 0, as a failed call does.
    const int version = qdbus_cast<QDBusVariant>(reply.arguments().value(0)).variant().toInt(&ok);
    return ok ? version : 0;
}

#include "PortalRequests.moc"
