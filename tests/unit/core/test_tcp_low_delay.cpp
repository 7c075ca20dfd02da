// Nagle's algorithm is turned off on the connections to the one port asked for, and on no other.
#include "core/TcpLowDelay.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on loopback and its port.
std::pair<int, quint16> listener() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 4);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return {fd, ntohs(address.sin_port)};
}

int connectTo(quint16 port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

bool noDelay(int fd) {
    int on = 0;
    socklen_t length = sizeof on;
    getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length);
    return on != 0;
}

}  // namespace

class TcpLowDelayTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTheConnectionsToThePortAsked() {
        const auto [serverA, portA] = listener();
        const auto [serverB, portB] = listener();
        const int first = connectTo(portA), second = connectTo(portA), other = connectTo(portB);
        QVERIFY(first >= 0 && second >= 0 && other >= 0);
        QVERIFY(!noDelay(first) && !noDelay(other));

        QCOMPARE(setLowDelayOnConnectionsTo(portA), 2);
        QVERIFY(noDelay(first));
        QVERIFY(noDelay(second));
        QVERIFY(!noDelay(other));
        // The listening sockets have no peer, and no port is port 0.
        QCOMPARE(setLowDelayOnConnectionsTo(0), 0);
        for (int fd : {first, second, other, serverA, serverB}) close(fd);
    }
};

QTEST_APPLESS_MAIN(TcpLowDelayTest)
#include "test_tcp_low_delay.moc"
