/*
 * Keeps a remote desktop session with mutter over D-Bus and uses it to press keys, offer the
 * clipboard and read it. Public operations take calls_ and rely on ensureStarted(), which opens a
 * session when there is none, so a lost one is replaced by a later call. Mutter's signals are
 * handled on a thread of the object's own, where MutterSessionSignals records owner changes and
 * hands offered data to readers. Both sides meet in MutterSessionState under its mutex, and
 * setSelection() waits there for the new owner. Where both locks are needed, calls_ is taken
 * first.
 */
#include "platform/linux/MutterSession.h"

#include "core/Log.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <QWaitCondition>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Serves both as the bus name and as the name of the interface that has CreateSession and Version.
const QString MutterSession::service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");

namespace {

const QString rootPath = QStringLiteral("/org/gnome/Mutter/RemoteDesktop");
const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString domain = QStringLiteral("Susso.MutterSession");
// Limits a single D-Bus call, not a whole operation: starting a session makes several calls in a
// row, each with its own limit.
constexpr int callTimeoutMs = 3000;
constexpr int dataTimeoutMs = 2000;
constexpr int ownerTimeoutMs = 2000;
// How long read() keeps retrying while mutter is still busy with the previous read.
constexpr int readSettlingMs = 1000;
constexpr quint32 shiftKeysym = 0xffe1;
// A format no application reads: offered alone, it makes GNOME's clipboard manager drop the
// copy it keeps of the last text, so that giving up the clipboard leaves it empty.
const QString nothingType = QStringLiteral("application/x-susso-nothing");

// The codes group failures by stage: 1 the service is missing or unsuitable, 2 the session did not
// start, 3 passing clipboard data, 4 keystrokes, 5 taking or giving up the clipboard.
std::unexpected<Error> sentence(int code, const QString& text) { return failure(domain, code, text); }

// Errors after which the session is gone and the next call starts a new one.
bool sessionLost(const QDBusMessage& reply) {
    // NoReply is also what Qt reports when a call times out, so a session that stays silent for
    // callTimeoutMs counts as lost too. Other errors leave the session in use.
    static const QStringList lost{QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                  QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                  QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                  QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
                                  QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                  QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")};
    return reply.type() == QDBusMessage::ErrorMessage && lost.contains(reply.errorName());
}

QDBusMessage sessionCall(const QString& path, const QString& method, const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(MutterSession::service, path, sessionInterface, method);
    message.setArguments(args);
    return message;
}

// Accepts a plain string list, or a D-Bus value holding the list directly or inside a structure.
// Anything else, a missing option included, gives an empty list.
QStringList typesOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QStringList>()) return value.toStringList();
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return {};
    // Mutter wraps the list in a structure of one member.
    const QDBusArgument argument = value.value<QDBusArgument>();
    QStringList types;
    if (argument.currentType() == QDBusArgument::StructureType) {
        argument.beginStructure();
        argument >> types;
        argument.endStructure();
    } else if (argument.currentType() == QDBusArgument::ArrayType) {
        argument >> types;
    }
    return types;
}

// Writes all of `data` to `fd` before `deadline`; a reader that went away is a failure, not a
// signal that ends the program.
bool writeAll(int fd, const QByteArray& data, QDeadlineTimer deadline) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // A pipe may take only part of the data, so `written` marks where to go on: if 65536 of 100000
    // bytes fit, the next write sends the remaining 34464. Empty data succeeds without a write.
    qsizetype written = 0;
    while (written < data.size()) {
        pollfd ready{fd, POLLOUT, 0};
        // The time left is computed anew on each round, so the deadline covers the whole transfer
        // and not each wait.
        const int waited = ::poll(&ready, 1, int(deadline.remainingTime()));
        if (waited < 0 && errno == EINTR) continue;
        // Zero means that time ran out; POLLERR or POLLHUP means that the reading end is closed.
        if (waited <= 0 || (ready.revents & (POLLERR | POLLHUP))) return false;
        const ssize_t count = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (count < 0) return false;
        written += count;
    }
    return true;
}

// Reads until end of file, which only comes once every writing end of the pipe is closed. An owner
// that sends nothing gives an empty array; nullopt is kept for errors and timeouts.
std::optional<QByteArray> readAll(int fd, QDeadlineTimer deadline) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            data.append(buffer, count);
            continue;
        }
        if (count == 0) return data;
        if (errno == EINTR) continue;
        // EAGAIN only says that the pipe is empty for now, so the loop waits for more; other
        // errors end the read.
        if (errno != EAGAIN) return std::nullopt;
        pollfd ready{fd, POLLIN, 0};
        if (deadline.hasExpired() || ::poll(&ready, 1, int(deadline.remainingTime())) == 0) return std::nullopt;
    }
}

// Calls a method that answers with a file descriptor, and returns a descriptor of our own:
// the reply's copy is closed before this returns, so the pipe's end is ours alone.
Result<int> callForDescriptor(QDBusConnection& bus, const QDBusMessage& message, bool* lost) {
    const QDBusMessage reply = bus.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // `lost` is written only when the call itself fails, so the caller sets it to false
        // beforehand. It may be null where the caller has no use for it.
        if (lost) *lost = sessionLost(reply);
        return sentence(3, QStringLiteral("GNOME did not hand over the clipboard: %1").arg(reply.errorMessage()));
    }
    const auto descriptor = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().value(0));
    if (!descriptor.isValid()) return sentence(3, QStringLiteral("GNOME answered without a file to pass the clipboard through."));
    // The duplicate outlives the reply, and the caller must close it. Close-on-exec keeps it out
    // of programs started meanwhile, which would otherwise hold the pipe's end open.
    const int fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return sentence(3, QStringLiteral("Susso ran out of file descriptors for the clipboard."));
    return fd;
}

}  // namespace

// Qt delivers these signals on the receiver's thread, which is the session thread. Matching on the
// object path keeps the signals of two sessions apart.
static void connectTo(QDBusConnection& bus, const QString& path, QObject* receiver) {
    bus.connect(MutterSession::service, path, sessionInterface, QStringLiteral("SelectionOwnerChanged"), receiver,
                SLOT(ownerChanged(QVariantMap)));
    bus.connect(MutterSession::service, path, sessionInterface, QStringLiteral("SelectionTransfer"), receiver,
                SLOT(transfer(QString, uint)));
    bus.connect(MutterSession::service, path, sessionInterface, QStringLiteral("Closed"), receiver, SLOT(closed()));
}

// The arguments have to mirror connectTo() exactly, or Qt doesn't find the connection to remove.
// An empty path means that there is no session to disconnect.
static void disconnectFrom(QDBusConnection& bus, const QString& path, QObject* receiver) {
    if (path.isEmpty()) return;
    bus.disconnect(MutterSession::service, path, sessionInterface, QStringLiteral("SelectionOwnerChanged"), receiver,
                   SLOT(ownerChanged(QVariantMap)));
    bus.disconnect(MutterSession::service, path, sessionInterface, QStringLiteral("SelectionTransfer"), receiver,
                   SLOT(transfer(QString, uint)));
    bus.disconnect(MutterSession::service, path, sessionInterface, QStringLiteral("Closed"), receiver, SLOT(closed()));
}

// Shared by the calling threads and the signal thread; `mutex` guards every member below it.
struct MutterSessionState {
    QMutex mutex;
    QWaitCondition ownerMoved;
    QString path;  // the session's object path; empty while there is none
    MutterSession::Owner owner;
    platform::ClipboardContents served;  // what the session offers, format by format
};

// Mutter's signals to the session, handled on the session's own thread.
class MutterSessionSignals : public QObject {
    Q_OBJECT
public:
    MutterSessionSignals(QDBusConnection bus, std::shared_ptr<MutterSessionState> state)
        : bus_(std::move(bus)), state_(std::move(state)) {}

public slots:
    // Missing options read as no types and not ours. The count goes up on every report, even if
    // the types are the same, since setSelection() and the clipboard's change count rely on it.
    void ownerChanged(const QVariantMap& options) {
        QMutexLocker lock(&state_->mutex);
        state_->owner.types = typesOf(options.value(QStringLiteral("mime-types")));
        state_->owner.ours = options.value(QStringLiteral("session-is-owner")).toBool();
        ++state_->owner.changes;
        state_->ownerMoved.wakeAll();
    }

    // Another program reads the clipboard we offer: the data goes through a pipe mutter opens.
    void transfer(const QString& type, uint serial) {
        QByteArray data;
        bool offered = false;
        QString path;
        {
            // The data is copied under the lock, which is released before the D-Bus calls and the
            // pipe, so a slow reader doesn't hold up other threads. This slot must not take calls_
            // either: offer() holds it while waiting for news from this thread.
            QMutexLocker lock(&state_->mutex);
            path = state_->path;
            for (const auto& [format, bytes] : state_->served.formats)
                if (format == type) {
                    data = bytes;
                    offered = true;
                    break;
                }
        }
        if (path.isEmpty()) return;
        bool written = false;
        if (offered) {
            if (const Result<int> fd = callForDescriptor(bus_, sessionCall(path, QStringLiteral("SelectionWrite"), {serial}), nullptr)) {
                // The write gets dataTimeoutMs in all, and the descriptor is closed before mutter
                // is told the outcome, so the reader sees the end of the data.
                written = writeAll(*fd, data, QDeadlineTimer(dataTimeoutMs));
                ::close(*fd);
            }
        }
        if (!written) qCWarning(appLog) << "mutter session: could not hand over the clipboard as" << type;
        // Sent on failure as well, with `written` false, so that mutter learns how every request
        // it made ended.
        bus_.call(sessionCall(path, QStringLiteral("SelectionWriteDone"), {serial, written}), QDBus::Block, callTimeoutMs);
    }

    // An empty path makes the next ensureStarted() open a new session. Waking the waiters lets
    // setSelection() fail at once instead of sitting out its timeout. `changes` is kept, so the
    // count doesn't fall back when a new session follows.
    void closed() {
        QMutexLocker lock(&state_->mutex);
        qCInfo(appLog) << "mutter session: closed by mutter";
        disconnectFrom(bus_, state_->path, this);
        state_->path.clear();
        state_->owner.ours = false;
        state_->ownerMoved.wakeAll();
    }

private:
    QDBusConnection bus_;
    std::shared_ptr<MutterSessionState> state_;
};

// Only the signal thread starts here; the D-Bus session is opened by warmUp() or by the first call
// that needs it. The signal object has no parent, because Qt refuses to move an object with a
// parent to another thread.
MutterSession::MutterSession(QDBusConnection bus) : bus_(std::move(bus)), state_(std::make_shared<MutterSessionState>()) {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("mutter session"));
    signals_ = new MutterSessionSignals(bus_, state_);
    signals_->moveToThread(thread_);
    // A clipboard reader that goes away mid-transfer must not end the program: writing to its
    // pipe then fails with EPIPE on this thread.
    QObject::connect(thread_, &QThread::started, signals_, [] {
        // `started` is emitted on the new thread, and the direct connection runs this there. A
        // signal mask belongs to one thread, so the rest of the program keeps its own.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    }, Qt::DirectConnection);
    thread_->start();
}

MutterSession::~MutterSession() {
    // The warm-up thread uses this object, so it has to end before anything is taken apart.
    if (warming_.joinable()) warming_.join();
    QString path;
    {
        QMutexLocker lock(&state_->mutex);
        path = state_->path;
    }
    if (!path.isEmpty()) {
        disconnectFrom(bus_, path, signals_);
        // Sent without waiting for an answer, so a silent mutter doesn't delay the destructor.
        bus_.send(sessionCall(path, QStringLiteral("Stop")));
    }
    thread_->quit();
    thread_->wait();
    // With the thread finished no slot can be running, so the signal object can be deleted from
    // here.
    delete signals_;
    delete thread_;
}

// Gives 0 for every failure, so callers can compare the result with the version they need without
// a separate error case. Get returns its value wrapped in a variant, which is unpacked first.
int MutterSession::versionOn(QDBusConnection bus, int timeoutMs) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, rootPath, propertiesInterface, QStringLiteral("Get"));
    get << service << QStringLiteral("Version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return 0;
    return reply.arguments().value(0).value<QDBusVariant>().variant().toInt();
}

void MutterSession::warmUp() {
    // The thread stays joinable after its work is done, until the destructor joins it, so a second
    // call does nothing even if the first attempt failed. Later operations try again by
    // themselves.
    if (warming_.joinable()) return;
    warming_ = std::thread([this] {
        if (const Result<void> started = start(); !started) qCWarning(appLog) << "mutter session:" << started.error().message;
    });
}

Result<void> MutterSession::start() {
    QMutexLocker calls(&calls_);
    const Result<QString> path = ensureStarted();
    if (!path) return std::unexpected(path.error());
    return {};
}

// The caller must hold calls_, or two threads could each open a session. With a path already
// stored it returns at once, without asking mutter whether the session still lives; a failing call
// or closed() finds that out.
Result<QString> MutterSession::ensureStarted() {
    {
        QMutexLocker lock(&state_->mutex);
        if (!state_->path.isEmpty()) return state_->path;
    }
    if (!(bus_.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return sentence(1, QStringLiteral("The session bus can't pass files, which GNOME's clipboard needs."));
    const int version = versionOn(bus_, callTimeoutMs);
    // Version 0 is versionOn()'s sign for no answer, so it gets a message of its own.
    if (version < interfaceVersion)
        return sentence(1, version == 0 ? QStringLiteral("GNOME's remote desktop service (org.gnome.Mutter.RemoteDesktop) is not running.")
                                        : QStringLiteral("GNOME's remote desktop service is version %1; Susso needs version %2.")
                                              .arg(version)
                                              .arg(interfaceVersion));

    const QDBusMessage created =
        bus_.call(QDBusMessage::createMethodCall(service, rootPath, service, QStringLiteral("CreateSession")), QDBus::Block, callTimeoutMs);
    if (created.type() != QDBusMessage::ReplyMessage)
        return sentence(2, QStringLiteral("GNOME would not open a remote desktop session: %1").arg(created.errorMessage()));
    const QString path = qdbus_cast<QDBusObjectPath>(created.arguments().value(0)).path();
    // Connected before the session starts, so the owner that mutter names on enabling the
    // clipboard isn't missed.
    connectTo(bus_, path, signals_);

    // Start comes first and takes no arguments; EnableClipboard expects a map of options, here an
    // empty one. If either fails the session is stopped and its path is not stored, so the next
    // call begins from scratch.
    for (const char* method : {"Start", "EnableClipboard"}) {
        QVariantList args;
        if (qstrcmp(method, "EnableClipboard") == 0) args << QVariantMap();
        const QDBusMessage reply = bus_.call(sessionCall(path, QLatin1String(method), args), QDBus::Block, callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            disconnectFrom(bus_, path, signals_);
            bus_.send(sessionCall(path, QStringLiteral("Stop")));
            return sentence(2, QStringLiteral("GNOME's remote desktop session did not start: %1").arg(reply.errorMessage()));
        }
    }
    // Enabling the clipboard makes mutter name its current owner, if there is one. A round trip
    // through mutter's main loop, then one through our signal thread, and that news is in.
    QDBusMessage sessionId = QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Get"));
    sessionId << sessionInterface << QStringLiteral("SessionId");
    // The reply is ignored, since only the round trip matters.
    bus_.call(sessionId, QDBus::Block, callTimeoutMs);
    // Waits until the signal thread has worked through what was queued before this empty call.
    // Made on that thread itself, it would deadlock.
    QMetaObject::invokeMethod(signals_, [] {}, Qt::BlockingQueuedConnection);
    {
        QMutexLocker lock(&state_->mutex);
        // Stored only now, so a caller that finds a path also finds the first owner already
        // recorded.
        state_->path = path;
    }
    // The first key of a new virtual keyboard can be lost while applications learn of it.
    for (bool down : {true, false}) bus_.call(sessionCall(path, QStringLiteral("NotifyKeyboardKeysym"), {shiftKeysym, down}), QDBus::Block, callTimeoutMs);
    qCInfo(appLog) << "mutter session: started" << path;
    return path;
}

// calls_ is held for the whole list, so keys from two threads can't mix within a chord.
Result<void> MutterSession::keys(const QList<Key>& keys) {
    QMutexLocker calls(&calls_);
    const Result<QString> path = ensureStarted();
    if (!path) return std::unexpected(path.error());
    const auto notify = [&](const Key& key, bool down) {
        const QString method = key.byKeycode ? QStringLiteral("NotifyKeyboardKeycode") : QStringLiteral("NotifyKeyboardKeysym");
        return bus_.call(sessionCall(*path, method, {key.code, down}), QDBus::Block, callTimeoutMs);
    };
    for (const Key& key : keys) {
        const QDBusMessage reply = notify(key, key.down);
        // The list is abandoned at the first refusal and not repeated. If V fails in Ctrl+V, the
        // releases of V and Ctrl are still sent and their replies ignored.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            if (sessionLost(reply)) {
                QMutexLocker lock(&state_->mutex);
                // Only the shared path is cleared. The local copy stays valid, so the releases
                // below still go to the old session.
                state_->path.clear();
            }
            // Leave no key held down.
            for (const Key& up : keys)
                if (!up.down) notify(up, false);
            return sentence(4, QCoreApplication::translate("MutterSession", "GNOME did not take the keystrokes: %1").arg(reply.errorMessage()));
        }
    }
    return {};
}

// Needs calls_ held and `served` already set, since readers may ask as soon as the owner changes.
// An empty list leaves out the types, which gives the clipboard up.
Result<void> MutterSession::setSelection(const QStringList& types, bool expectOurs) {
    const Result<QString> path = ensureStarted();
    if (!path) return std::unexpected(path.error());
    int before;
    {
        QMutexLocker lock(&state_->mutex);
        // Taken before the call, because the signal can arrive before the reply does; read
        // afterwards, the count might already include the change waited for.
        before = state_->owner.changes;
    }
    QVariantMap options;
    if (!types.isEmpty()) options.insert(QStringLiteral("mime-types"), types);
    const QDBusMessage reply = bus_.call(sessionCall(*path, QStringLiteral("SetSelection"), {options}), QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (sessionLost(reply)) {
            QMutexLocker lock(&state_->mutex);
            state_->path.clear();
        }
        return sentence(5, QCoreApplication::translate("MutterSession", "GNOME did not take the clipboard: %1").arg(reply.errorMessage()));
    }
    // The call returns before mutter tells its sessions about the new owner.
    QDeadlineTimer deadline(ownerTimeoutMs);
    QMutexLocker lock(&state_->mutex);
    // Both tests are needed: the count alone could rise through another program's copy, and `ours`
    // alone could be left from an earlier offer. With `before` at 7, a report that makes it 8 with
    // the expected owner ends the wait.
    while (!(state_->owner.changes > before && state_->owner.ours == expectOurs)) {
        if (state_->path.isEmpty()) return sentence(5, QCoreApplication::translate("MutterSession", "GNOME closed the remote desktop session."));
        // Waiting releases the mutex, so the signal thread can record the change. The deadline is
        // fixed, so unrelated changes don't extend it.
        if (!state_->ownerMoved.wait(&state_->mutex, deadline))
            return sentence(5, QStringLiteral("GNOME did not confirm the clipboard's new contents within %1 s.").arg(ownerTimeoutMs / 1000));
    }
    return {};
}

Result<void> MutterSession::offer(const platform::ClipboardContents& contents) {
    QMutexLocker calls(&calls_);
    QStringList types;
    for (const auto& format : contents.formats) types << format.first;
    if (types.isEmpty()) return sentence(5, QCoreApplication::translate("MutterSession", "There is nothing to put on the clipboard."));
    {
        QMutexLocker lock(&state_->mutex);
        // Replaced before mutter hears of the offer, so a reader that asks at once gets the new
        // data and not the old.
        state_->served = contents;
    }
    return setSelection(types, true);
}

Result<void> MutterSession::clear() {
    QMutexLocker calls(&calls_);
    {
        QMutexLocker lock(&state_->mutex);
        state_->served = {};
    }
    // The first step takes the clipboard with the placeholder type, the second gives it up. If the
    // first is not confirmed, the second is not tried.
    if (const Result<void> alone = setSelection({nothingType}, true); !alone) return alone;
    return setSelection({}, false);
}

Result<QByteArray> MutterSession::read(const QString& type) {
    QMutexLocker calls(&calls_);
    const Result<QString> path = ensureStarted();
    if (!path) return std::unexpected(path.error());
    // Stays false unless a descriptor call fails in a way that means the session is gone.
    bool lost = false;
    // Mutter finishes a read a moment after its data ended, and refuses the next one until then.
    Result<int> fd = callForDescriptor(bus_, sessionCall(*path, QStringLiteral("SelectionRead"), {type}), &lost);
    // Only the refusal that says "in parallel" is retried, every 5 ms for up to a second; any
    // other error ends the loop at once. The test depends on the wording of mutter's message.
    for (QDeadlineTimer settling(readSettlingMs); !fd && fd.error().message.contains(u"in parallel") && !settling.hasExpired();) {
        QThread::msleep(5);
        fd = callForDescriptor(bus_, sessionCall(*path, QStringLiteral("SelectionRead"), {type}), &lost);
    }
    if (!fd) {
        if (lost) {
            QMutexLocker lock(&state_->mutex);
            state_->path.clear();
        }
        return std::unexpected(fd.error());
    }
    // The descriptor is closed right after reading, before the result is checked, so the timeout
    // path doesn't leak it.
    const std::optional<QByteArray> data = readAll(*fd, QDeadlineTimer(dataTimeoutMs));
    ::close(*fd);
    if (!data) return sentence(3, QStringLiteral("The clipboard's owner did not hand over its %1 within %2 s.").arg(type).arg(dataTimeoutMs / 1000));
    return *data;
}

// Answers from the recorded state instead of asking mutter, apart from starting a session where
// there is none. The copy is made under the lock, so its types and count belong together.
Result<MutterSession::Owner> MutterSession::owner() {
    QMutexLocker calls(&calls_);
    const Result<QString> path = ensureStarted();
    if (!path) return std::unexpected(path.error());
    QMutexLocker lock(&state_->mutex);
    return state_->owner;
}

#include "MutterSession.moc"
#include <QCoreApplication>
