/*
 * Takes connections on the loopback address, cuts the bytes each one sends into HTTP requests, and
 * writes back the reply the handler gives. Data runs from onNewConnection through onReadyRead,
 * which buffers and parses, to respond. buffers_ holds one entry per connected socket, and a
 * missing entry tells the parser that its socket is gone. Everything runs on signals, so the
 * server's thread must run an event loop.
 */
#include "support/engines/LoopbackHttpServer.h"

#include <QTimer>
#include <memory>

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const {
    // The first match wins; an absent header and an empty one both give an empty value.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, which baseURL() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Aborting a connected socket emits disconnected at once, and that slot edits buffers_, so the
    // loop walks the copy from keys(). It must happen here, while buffers_ still exists: server_
    // is destroyed after it.
    for (QTcpSocket* socket : buffers_.keys()) socket->abort();
}

QString LoopbackHttpServer::baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void LoopbackHttpServer::answer(Reply reply) {
    setHandler([reply](const Request&) { return reply; });
}

int LoopbackHttpServer::openConnections() const { return int(buffers_.size()); }

void LoopbackHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        buffers_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket) {
    if (!buffers_.contains(socket)) return;
    buffers_[socket] += socket->readAll();
    for (;;) {
        // Answering may close the connection, so the buffer is looked up afresh each round.
        if (!buffers_.contains(socket)) return;
        QByteArray& buffer = buffers_[socket];
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes
        // off.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        request.path = start.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = line.left(colon).trimmed(), value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
        }
        // With headerEnd at 40 and a Content-Length of 5, the request needs 49 bytes; until then
        // nothing is consumed, and the next readyRead parses the head again.
        if (buffer.size() < headerEnd + 4 + length) return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        requests_.append(request);
        const Reply reply = handler_ ? handler_(request) : Reply{404, "no handler", {}};
        respond(socket, reply);
    }
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const Reply& reply) {
    if (reply.neverAnswer) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    // This is the whole body's size even when less is sent: 10 bytes with closeAfterBytes at 4
    // promise 10 and deliver 4.
    if (reply.sendContentLength) head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    else head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);

    QByteArray body = reply.body;
    const bool stall = reply.stallAfterBytes >= 0;
    if (stall) body = body.left(reply.stallAfterBytes);
    if (reply.closeAfterBytes >= 0) body = body.left(reply.closeAfterBytes);
    // A stall wins over a close, so the connection then stays open.
    auto finish = [socket, stall, closeAfter = !reply.sendContentLength || reply.closeAfterBytes >= 0] {
        if (!stall && closeAfter) socket->disconnectFromHost();
    };
    if (reply.chunkSize <= 0) {
        socket->write(body);
        finish();
        return;
    }
    // Trickle the body out, one piece per interval.
    QPointer<QTcpSocket> guard(socket);
    // The lambda's captured copies are const, so the position sits behind a pointer.
    auto offset = std::make_shared<qsizetype>(0);
    auto timer = new QTimer(socket);
    timer->setInterval(reply.chunkIntervalMs);
    // The first piece waits one interval too. Ten bytes in pieces of 4 go out as 4, 4 and 2, and a
    // fourth tick finishes.
    connect(timer, &QTimer::timeout, socket, [guard, timer, offset, body, size = reply.chunkSize, finish] {
        if (!guard) return;
        if (*offset >= body.size()) {
            timer->stop();
            timer->deleteLater();
            finish();
            return;
        }
        guard->write(body.mid(*offset, size));
        guard->flush();
        *offset += size;
    });
    timer->start();
}
