#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 that stands in for OpenAI, ElevenLabs and the model hub.
// It records every request exactly as it arrived and answers with what the test scripted.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method, path;
        QList<QPair<QByteArray, QByteArray>> headers = {};  // in arrival order, names as sent
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };
    // How to answer one request.
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers = {};
        bool sendContentLength = true;  // without it the body ends when the connection closes
        int chunkSize = 0;              // > 0: the body goes out in pieces of this size…
        int chunkIntervalMs = 0;        // …this far apart
        int stallAfterBytes = -1;       // ≥ 0: stop sending (and keep the connection open) after this much body
        int closeAfterBytes = -1;       // ≥ 0: close the connection after this much body, short of its length
        bool neverAnswer = false;       // read the request and say nothing at all
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    QString baseURL() const;  // "http://127.0.0.1:PORT"
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Always the same answer.
    void answer(Reply reply);
    const QList<Request>& requests() const { return requests_; }
    int openConnections() const;

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Reply& reply);

    QTcpServer server_;
    Handler handler_;
    QList<Request> requests_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
