#include "app/SingleInstance.h"

#include "core/Log.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray showPanelMessage = "show-panel\n";
const QString domain = QStringLiteral("Susso.SingleInstance");
constexpr std::chrono::milliseconds firstPause{100};
constexpr std::chrono::milliseconds longestPause{2000};
// Connections the system holds for the app while it is busy or out of files.
constexpr int queueLength = 64;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
}  // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent) : SingleInstance(std::move(folder), Limits{}, parent) {}

SingleInstance::SingleInstance(QString folder, Limits limits, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), limits_(limits) {
    resumeAccepting_.setSingleShot(true);
    connect(&resumeAccepting_, &QTimer::timeout, this, [this] {
        updateAccepting();
        acceptPending();
    });
    checkTimer_.setInterval(limits_.check);
    connect(&checkTimer_, &QTimer::timeout, this, &SingleInstance::checkSocket);
}

SingleInstance::~SingleInstance() { stopListening(); }

QString SingleInstance::socketPath() const { return folder_ + QStringLiteral("/instance.sock"); }

bool SingleInstance::claim() {
    lock_ = std::make_unique<QLockFile>(folder_ + QStringLiteral("/instance.lock"));
    lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
    if (!lock_->tryLock(0)) return false;
    // Still the one instance if this fails, just not reachable until a later try works.
    listen();
    checkTimer_.start();
    return true;
}

bool SingleInstance::listen() {
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    auto fail = [&](const QString& why) {
        if (!listenFailureLogged_)
            qCWarning(appLog).noquote() << "Couldn't listen for commands and later starts:" << why;
        listenFailureLogged_ = true;
        return false;
    };
    if (std::size_t(path.size()) >= sizeof(address.sun_path))
        return fail(QStringLiteral("the folder's path is too long for a socket (%1).").arg(socketPath()));
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(systemReason(errno));
    // The lock is ours, so whatever has the socket's name is left from a process that died
    // or was put there by mistake.
    ::unlink(path.constData());
    struct stat made {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, queueLength) != 0 || ::lstat(path.constData(), &made) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(systemReason(error));
    }
    listenFd_ = fd;
    socketDevice_ = made.st_dev;
    socketInode_ = made.st_ino;
    acceptNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    updateAccepting();
    if (listenFailureLogged_) qCInfo(appLog) << "Listening for commands again.";
    listenFailureLogged_ = false;
    return true;
}

void SingleInstance::stopListening() {
    if (listenFd_ < 0) return;
    acceptNotifier_.reset();
    // Only the file this instance made goes.
    const QByteArray path = QFile::encodeName(socketPath());
    struct stat now {};
    if (::lstat(path.constData(), &now) == 0 && quint64(now.st_dev) == socketDevice_ && quint64(now.st_ino) == socketInode_)
        ::unlink(path.constData());
    ::close(listenFd_);
    listenFd_ = -1;
}

void SingleInstance::checkSocket() {
    if (listenFd_ >= 0) {
        struct stat now {};
        const QByteArray path = QFile::encodeName(socketPath());
        if (::lstat(path.constData(), &now) == 0 && quint64(now.st_dev) == socketDevice_ && quint64(now.st_ino) == socketInode_)
            return;
        qCWarning(appLog) << "The command socket was removed or replaced; making it again.";
        stopListening();
    }
    listen();
}

void SingleInstance::updateAccepting() {
    if (acceptNotifier_) acceptNotifier_->setEnabled(connections_ < mostConnections && !resumeAccepting_.isActive());
}

void SingleInstance::acceptPending() {
    // A few at a time, so a crowd of senders cannot hold up the rest of the event loop.
    for (int taken = 0; taken < 8 && listenFd_ >= 0 && connections_ < mostConnections; ++taken) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED) continue;
            if (error == EAGAIN || error == EWOULDBLOCK) break;
            // Out of files (EMFILE, ENFILE) or memory: the sender stays queued. The socket
            // would stay readable, so accepting pauses rather than spinning, and tries again.
            pause_ = pause_.count() == 0 ? firstPause : std::min(pause_ * 2, longestPause);
            if (pause_ == firstPause)
                qCWarning(appLog).noquote() << "Couldn't take a command connection, trying again shortly:" << systemReason(error);
            resumeAccepting_.start(pause_);
            break;
        }
        if (pause_.count() != 0) qCInfo(appLog) << "Taking command connections again.";
        pause_ = std::chrono::milliseconds(0);
        auto* peer = new QLocalSocket(this);
        if (!peer->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(fd);
            delete peer;
            continue;
        }
        serve(peer);
    }
    updateAccepting();
}

void SingleInstance::serve(QLocalSocket* peer) {
    ++connections_;
    connect(peer, &QObject::destroyed, this, [this] {
        --connections_;
        updateAccepting();
    });
    // Qt's own buffer holds no more than a line may be, so a sender that never ends its line
    // costs a few kilobytes, not what it sends.
    peer->setReadBufferSize(longestLine);
    auto* idle = new QTimer(peer);
    idle->setSingleShot(true);
    idle->start(limits_.idle);
    auto drop = [peer](const QByteArray& why) {
        peer->write(QByteArray("error ") + why + QByteArray("\n"));
        peer->flush();
        peer->disconnectFromServer();
        peer->deleteLater();
    };
    connect(idle, &QTimer::timeout, peer, [drop] {
        drop(SingleInstance::tr("Nothing came for a while, so Susso closed the connection; send each command as one line.").toUtf8());
    });
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    connect(peer, &QLocalSocket::readyRead, this, [this, peer, idle, drop] {
        // A line that came just before its sender hung up is still answered.
        while (peer->canReadLine()) {
            answer(peer, peer->readLine());
            idle->start();
        }
        if (peer->state() == QLocalSocket::ConnectedState && peer->bytesAvailable() >= longestLine)
            drop(tr("A command is one short line, and this one ran past 4 KiB without ending, so Susso closed the connection.")
                     .toUtf8());
    });
}

void SingleInstance::answer(QLocalSocket* peer, const QByteArray& line) {
    Result<void> done;
    if (line == showPanelMessage) {
        emit showPanelRequested();
    } else {
        done = failure(domain, 2, QStringLiteral("This Susso takes no commands."));
        if (handler_) done = handler_(QString::fromUtf8(line).trimmed());
    }
    QByteArray reply("ok\n");
    if (!done) reply = QByteArray("error ") + done.error().message.toUtf8() + QByteArray("\n");
    peer->write(reply);
    peer->flush();
}

bool SingleInstance::notifyRunning() {
    // The running instance may be a moment away from listening, or from its event loop, if it
    // has only just started. A connection alone proves nothing: the system queues connections
    // for a stopped or stuck process too, so only its answer counts.
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(250)) {
            QThread::msleep(100);
            continue;
        }
        socket.write(showPanelMessage);
        socket.waitForBytesWritten(1000);
        QByteArray reply;
        while (!reply.contains('\n') && !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime())))
            reply += socket.readAll();
        reply += socket.readAll();
        return reply == "ok\n";
    }
    return false;
}

Result<void> SingleInstance::sendCommand(const QString& line) {
    // A key binding waits on this: one quick try, and more only while an instance holds the
    // lock (it may be a moment away from listening).
    QLocalSocket socket;
    for (int attempt = 0;; ++attempt) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(250)) break;
        if (attempt == 0) {
            QLockFile probe(folder_ + QStringLiteral("/instance.lock"));
            probe.setStaleLockTime(0);
            if (probe.tryLock(0))
                return failure(domain, 1, QStringLiteral("Susso isn't running. Start it first; this command speaks to the running Susso."));
        }
        if (attempt == 10)
            return failure(domain, 3, QStringLiteral("Susso is running but didn't answer; it may be starting or stuck."));
        QThread::msleep(100);
    }
    socket.write(line.toUtf8() + QByteArray("\n"));
    socket.waitForBytesWritten(1000);
    QByteArray answer;
    for (int waited = 0; !answer.endsWith('\n') && waited < 20; ++waited) {
        socket.waitForReadyRead(250);
        answer += socket.readAll();
        if (socket.state() != QLocalSocket::ConnectedState) break;
    }
    socket.disconnectFromServer();
    if (answer == "ok\n") return {};
    if (answer.startsWith("error "))
        return failure(domain, 2, QString::fromUtf8(answer.mid(6)).trimmed());
    return failure(domain, 3, QStringLiteral("Susso is running but didn't answer; it may be starting or stuck."));
}
