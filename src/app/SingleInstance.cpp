#include "app/SingleInstance.h"

#include "core/Log.h"

#include <QLocalSocket>
#include <QThread>

namespace {
const QByteArray showPanelMessage = "show-panel\n";
const QString domain = QStringLiteral("Susso.SingleInstance");
}

SingleInstance::SingleInstance(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

QString SingleInstance::socketPath() const { return folder_ + QStringLiteral("/instance.sock"); }

bool SingleInstance::claim() {
    lock_ = std::make_unique<QLockFile>(folder_ + QStringLiteral("/instance.lock"));
    lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
    if (!lock_->tryLock(0)) return false;

    // The lock is ours, so a socket left here belongs to a process that died.
    QLocalServer::removeServer(socketPath());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath())) {
        // Still the one instance, just not reachable by a later start.
        qCWarning(appLog).noquote() << "Couldn't listen for later starts:" << server_->errorString();
        return true;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                while (peer->canReadLine()) {
                    const QByteArray line = peer->readLine();
                    if (line == showPanelMessage) {
                        emit showPanelRequested();
                        continue;
                    }
                    const QString command = QString::fromUtf8(line).trimmed();
                    Result<void> done = failure(domain, 2, QStringLiteral("This Susso takes no commands."));
                    if (handler_) done = handler_(command);
                    QByteArray answer("ok\n");
                    if (!done) answer = QByteArray("error ") + done.error().message.toUtf8() + QByteArray("\n");
                    peer->write(answer);
                    peer->flush();
                }
            });
        }
    });
    return true;
}

bool SingleInstance::notifyRunning() {
    // The running instance may be a moment away from listening if it has only just started.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(250)) {
            socket.write(showPanelMessage);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(100);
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
