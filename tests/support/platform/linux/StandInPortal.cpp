/*
 * Runs a private dbus-daemon and answers portal calls on it from a separate thread. A client's
 * call arrives in handleMessage, which logs it, checks its signature and, for methods that answer
 * through a request, replies by way of respond. The test reads the record, sets the answers and
 * triggers the portal's own signals from its own thread, so both sides take the object's mutex
 * around the shared state. StandInPortal connects in its constructor, so the bus has to be up by
 * then.
 */
#include "support/platform/linux/StandInPortal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QHash>
#include <QThread>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

}  // namespace

// Both early returns leave address_ empty, which is how isUp() tells that the bus did not start.
PrivateBus::PrivateBus() {
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000)) return;
    // The daemon prints its address as one line on standard output. Output may come in pieces, so
    // this waits up to 5 seconds for each until a whole line is there; with no output at all
    // address_ stays empty.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {}
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    // Qt keeps connections by name for the whole process, so the names are released here, and a
    // later PrivateBus can use them again for its own daemon.
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        // A daemon that ignores the request to end for 3 seconds is killed; the second wait lets
        // QProcess see it finish before it is destroyed.
        if (!daemon_.waitForFinished(3000)) daemon_.kill();
        daemon_.waitForFinished(1000);
    }
}

QDBusConnection PrivateBus::connect(const QString& name) const {
    // Recorded even through a const bus, because the destructor closes just the names in this
    // list. A name has to be new: Qt returns the existing connection for one already in use.
    const_cast<QStringList&>(names_).append(name);
    return QDBusConnection::connectToBus(address_, name);
}

// Takes the calls at the portal's path and below it, so a session needs no D-Bus object of its
// own, just an entry in `sessions` under its path.
class StandInPortalObject : public QDBusVirtualObject {
public:
    struct Session {
        QString interface;
        QString owner;  // the unique name of the client that opened it
        bool started = false;
    };

    explicit StandInPortalObject(QDBusConnection bus) : bus_(std::move(bus)) {}

    // Lists the shortcuts interface only while shortcutsVersion is above 0, in step with the
    // version property, so a client finds it absent whichever way it looks.
    QString introspect(const QString& path) const override {
        if (path != portalPath) return {};
        return QStringLiteral("<interface name=\"org.freedesktop.portal.RemoteDesktop\"/>%1"
                              "<interface name=\"org.freedesktop.portal.Settings\"/>")
            .arg(shortcutsVersion > 0 ? QStringLiteral("<interface name=\"org.freedesktop.portal.GlobalShortcuts\"/>")
                                      : QString());
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        const QString member = message.member();
        const QVariantList args = message.arguments();
        QMutexLocker lock(&mutex);
        // Logged before any check, so calls() also holds introspection, property reads and calls
        // that are refused further down.
        calls << member;

        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Introspectable")) {
            // introspect() must not lock the mutex: it is held here and is not recursive.
            connection.send(message.createReply(QStringLiteral("<node>%1</node>").arg(introspect(message.path()))));
            return true;
        }
        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") && member == QStringLiteral("Get")) {
            const QString of = args.value(0).toString();
            // With shortcutsVersion at 0 the shortcuts' version is an unknown property, while the
            // remote desktop's is still answered with 2.
            if (args.value(1).toString() == QStringLiteral("version") &&
                ((of == globalShortcuts && shortcutsVersion > 0) || of == remoteDesktop)) {
                const uint version = of == globalShortcuts ? uint(shortcutsVersion) : 2u;
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(version))));
            } else {
                connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                         QStringLiteral("No such property")));
            }
            return true;
        }
        if (message.interface() == sessionInterface && member == QStringLiteral("Close")) {
            // A client's own Close gets a plain reply and no Closed signal; that signal comes from
            // closeRemoteDesktopSession and closeShortcutsSession.
            sessions.remove(message.path());
            connection.send(message.createReply());
            return true;
        }
        // Close is addressed to a session's path, below portalPath, so it has to be handled before
        // this check. Returning false leaves the message to Qt.
        if (message.path() != portalPath) return false;
        // The argument types each method takes, as documented; anything else is refused as the
        // portal would refuse it.
        static const QHash<QString, QString> signatures{{QStringLiteral("CreateSession"), QStringLiteral("a{sv}")},
                                                        {QStringLiteral("SelectDevices"), QStringLiteral("oa{sv}")},
                                                        {QStringLiteral("Start"), QStringLiteral("osa{sv}")},
                                                        {QStringLiteral("NotifyKeyboardKeysym"), QStringLiteral("oa{sv}iu")},
                                                        {QStringLiteral("BindShortcuts"), QStringLiteral("oa(sa{sv})sa{sv}")}};
        // The types must match exactly: a key call sent as "oa{sv}ii" is refused, not converted. A
        // method missing from the table looks up an empty signature, so it is refused here if it
        // has arguments and in the last branch if it has none.
        if (signatures.value(member) != message.signature()) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                     QStringLiteral("Unexpected arguments %1").arg(message.signature())));
            return true;
        }

        if (member == QStringLiteral("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(args.value(0));
            // The caller :1.42 with the token abc gets
            // /org/freedesktop/portal/desktop/session/1_42/abc, a path the client can work out
            // before the answer comes.
            const QString session = QStringLiteral("%1/session/%2/%3")
                                        .arg(portalPath, senderPart(message), options.value("session_handle_token").toString());
            // Both interfaces have a CreateSession, so the one called is kept:
            // closeRemoteDesktopSession picks its session by it.
            sessions.insert(session, Session{message.interface(), message.service(), false});
            respond(message, connection, 0, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        const QString session = qdbus_cast<QDBusObjectPath>(args.value(0)).path();
        // A session counts only for the client that opened it; the same path named by another
        // client is treated as unknown.
        const bool known = sessions.contains(session) && sessions[session].owner == message.service();
        if (member == QStringLiteral("SelectDevices") && known) {
            devices = qdbus_cast<QVariantMap>(args.value(1)).value(QStringLiteral("types")).toUInt();
            respond(message, connection, 0, {});
        } else if (member == QStringLiteral("Start") && known) {
            // Any answer but 0 keeps the session open but not started, so keys sent in it are
            // refused.
            sessions[session].started = startAnswer == 0;
            respond(message, connection, startAnswer, startAnswer == 0 ? QVariantMap{{QStringLiteral("devices"), 1u}} : QVariantMap{});
        } else if (member == QStringLiteral("NotifyKeyboardKeysym")) {
            // This method answers directly and not through a request, so a refusal is an error
            // reply and not a Response code.
            if (!known || !sessions[session].started) {
                connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                         QStringLiteral("Invalid session")));
                return true;
            }
            // Argument 1 holds the options, which are not recorded.
            keys.append({args.value(2).toInt(), args.value(3).toUInt()});
            connection.send(message.createReply());
        } else if (member == QStringLiteral("BindShortcuts") && known) {
            // Each bind replaces the list before it. The list and its session are stored whatever
            // bindAnswer is, so a test can read what was asked for even when the answer is a
            // refusal.
            shortcuts.clear();
            // Qt hands over a nested type such as a(sa{sv}) undecoded, so it is read by hand in
            // wire order: the array, then for each structure the id and its properties.
            const QDBusArgument list = args.value(1).value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                QString id;
                QVariantMap properties;
                list.beginStructure();
                list >> id >> properties;
                list.endStructure();
                shortcuts.append({id, properties.value(QStringLiteral("description")).toString(),
                                  properties.value(QStringLiteral("preferred_trigger")).toString()});
            }
            list.endArray();
            shortcutSession = session;
            respond(message, connection, bindAnswer, {});
        } else {
            // Reached by a call in a session that is unknown or another client's, and by a method
            // without arguments that the table does not list.
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                     QStringLiteral("Invalid session")));
        }
        return true;
    }

    static QString senderPart(const QDBusMessage& message) {
        // Drops the leading colon of the unique name and turns dots into underscores, since
        // neither may stand in an object path: :1.42 becomes 1_42.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        return sender;
    }

    // The method's reply names the request; its outcome follows as the request's Response.
    void respond(const QDBusMessage& message, const QDBusConnection& connection, uint code, const QVariantMap& results) {
        // The options with handle_token are the last argument of each method that gets here,
        // whether it takes one argument or four.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        const QString request =
            QStringLiteral("%1/request/%2/%3").arg(portalPath, senderPart(message), options.value("handle_token").toString());
        // The reply goes out before the Response on the same connection, so the client gets them
        // in that order.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // Addressed to the caller alone, so other clients on the bus do not get its outcome.
        QDBusMessage response = QDBusMessage::createTargetedSignal(message.service(), request,
                                                                   QStringLiteral("org.freedesktop.portal.Request"),
                                                                   QStringLiteral("Response"));
        response << code << results;
        connection.send(response);
    }

    QDBusConnection bus_;
    mutable QMutex mutex;
    QHash<QString, Session> sessions;
    QStringList calls;
    QList<StandInPortal::Key> keys;
    QList<StandInPortal::Shortcut> shortcuts;
    // The session of the last BindShortcuts. It may have been closed since, so its users look it
    // up in `sessions` first.
    QString shortcutSession;
    uint devices = 0;
    uint startAnswer = 0;
    uint bindAnswer = 0;
    // The version of the global shortcuts; 0 where the portal offers none.
    int shortcutsVersion = 1;
};

StandInPortal::StandInPortal(const PrivateBus& bus)
    : object_(std::make_unique<StandInPortalObject>(bus.connect(QStringLiteral("stand-in portal")))),
      thread_(std::make_unique<QThread>()) {
    // SubPath brings in calls to the paths below portalPath too, which is how Close on a session
    // arrives.
    object_->bus_.registerVirtualObject(portalPath, object_.get(), QDBusConnection::SubPath);
    object_->moveToThread(thread_.get());
    thread_->start();
    // Claimed last, when the object is registered and its thread started, so a client that waits
    // for the name can be answered.
    object_->bus_.registerService(portalService);
}

StandInPortal::~StandInPortal() {
    // New callers are turned away first, then the object leaves the bus, then the thread ends. The
    // wait is needed because a QThread must not be destroyed while it runs.
    object_->bus_.unregisterService(portalService);
    object_->bus_.unregisterObject(portalPath, QDBusConnection::UnregisterTree);
    thread_->quit();
    thread_->wait();
}

bool StandInPortal::isServing() const {
    // True only if this object's own connection holds the portal's name.
    return object_->bus_.isConnected() && object_->bus_.interface() &&
           object_->bus_.interface()->serviceOwner(portalService).value() == object_->bus_.baseService();
}

void StandInPortal::answerStart(uint response) {
    QMutexLocker lock(&object_->mutex);
    object_->startAnswer = response;
}

void StandInPortal::offerShortcuts(int version) {
    QMutexLocker lock(&object_->mutex);
    object_->shortcutsVersion = version;
}

void StandInPortal::answerBind(uint response) {
    QMutexLocker lock(&object_->mutex);
    object_->bindAnswer = response;
}

QStringList StandInPortal::calls() const {
    QMutexLocker lock(&object_->mutex);
    return object_->calls;
}

QList<StandInPortal::Key> StandInPortal::keys() const {
    QMutexLocker lock(&object_->mutex);
    return object_->keys;
}

QList<StandInPortal::Shortcut> StandInPortal::shortcuts() const {
    QMutexLocker lock(&object_->mutex);
    return object_->shortcuts;
}

uint StandInPortal::selectedDevices() const {
    QMutexLocker lock(&object_->mutex);
    return object_->devices;
}

int StandInPortal::openSessions() const {
    QMutexLocker lock(&object_->mutex);
    return int(object_->sessions.size());
}

void StandInPortal::closeRemoteDesktopSession(bool tell) {
    QMutexLocker lock(&object_->mutex);
    for (auto it = object_->sessions.begin(); it != object_->sessions.end(); ++it) {
        // Sessions opened but never started are passed over, as are those of the shortcuts
        // interface.
        if (it->interface != remoteDesktop || !it->started) continue;
        QDBusMessage closed = QDBusMessage::createTargetedSignal(it->owner, it.key(), sessionInterface, QStringLiteral("Closed"));
        closed << QVariantMap();
        // Without the signal the client learns of the end only from the AccessDenied its next key
        // gets.
        if (tell) object_->bus_.send(closed);
        // The signal above is built from the entry, so the erase comes after it; the iterator is
        // invalid from here on, and the return ends the loop.
        object_->sessions.erase(it);
        return;
    }
}

void StandInPortal::closeShortcutsSession() {
    QMutexLocker lock(&object_->mutex);
    // Finds nothing if no shortcuts were bound or their session is closed already; then no signal
    // is sent.
    auto it = object_->sessions.find(object_->shortcutSession);
    if (it == object_->sessions.end()) return;
    QDBusMessage closed = QDBusMessage::createTargetedSignal(it->owner, it.key(), sessionInterface, QStringLiteral("Closed"));
    closed << QVariantMap();
    object_->bus_.send(closed);
    object_->sessions.erase(it);
}

// The id is sent as given, without a look at the bound list, so a test can also signal a shortcut
// the client never bound.
void StandInPortal::activate(const QString& shortcut, bool down) {
    QMutexLocker lock(&object_->mutex);
    const StandInPortalObject::Session* session = nullptr;
    auto it = object_->sessions.constFind(object_->shortcutSession);
    if (it != object_->sessions.constEnd()) session = &*it;
    if (!session) return;
    QDBusMessage signal = QDBusMessage::createTargetedSignal(session->owner, portalPath, globalShortcuts,
                                                             down ? QStringLiteral("Activated") : QStringLiteral("Deactivated"));
    // The signal goes out on the portal's own path, so the session is named in its first argument.
    // The explicit types give the signature osta{sv}.
    signal << QVariant::fromValue(QDBusObjectPath(object_->shortcutSession)) << shortcut << qulonglong(0) << QVariantMap();
    object_->bus_.send(signal);
}
