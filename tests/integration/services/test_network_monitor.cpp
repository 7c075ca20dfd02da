// Runs in a network namespace of its own (made at start, so the host's routes are never
// touched): a veth pair stands in for a network card, and the default route comes and goes.
#include "services/NetworkMonitor.h"
#include "platform/linux/NetlinkRouteWatcher.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <sched.h>

namespace {

bool privateNamespace = false;

bool ip(const QStringList& args) {
    QProcess p;
    p.start("ip", args);
    p.waitForFinished(10'000);
    if (p.exitCode() != 0) qWarning().noquote() << "ip" << args.join(' ') << ":" << p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

class NetworkMonitorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!privateNamespace) QSKIP("This test needs to make a network namespace (run it as root).");
        QVERIFY(ip({"link", "set", "lo", "up"}));
        QVERIFY(ip({"link", "add", "sv0", "type", "veth", "peer", "name", "sv1"}));
        QVERIFY(ip({"addr", "add", "192.0.2.1/24", "dev", "sv0"}));
        QVERIFY(ip({"link", "set", "sv0", "up"}));
        QVERIFY(ip({"link", "set", "sv1", "up"}));
    }

    void followsTheDefaultRoute() {
        NetworkMonitor monitor(std::make_shared<NetlinkRouteWatcher>());
        // Online until the first report; the namespace starts with no default route.
        QTRY_VERIFY(!monitor.isOnline());

        QSignalSpy changes(&monitor, &NetworkMonitor::isOnlineChanged);
        QVERIFY(ip({"route", "add", "default", "via", "192.0.2.2", "dev", "sv0"}));
        QTRY_VERIFY(monitor.isOnline());

        QVERIFY(ip({"route", "del", "default"}));
        QTRY_VERIFY(!monitor.isOnline());

        // A route that dies with its link counts as gone too.
        QVERIFY(ip({"route", "add", "default", "via", "192.0.2.2", "dev", "sv0"}));
        QTRY_VERIFY(monitor.isOnline());
        QVERIFY(ip({"link", "set", "sv0", "down"}));
        QTRY_VERIFY(!monitor.isOnline());
        QCOMPARE(changes.count(), 4);

        // Unrelated changes announce nothing.
        QVERIFY(ip({"addr", "add", "198.51.100.1/24", "dev", "lo"}));
        QTest::qWait(200);
        QCOMPARE(changes.count(), 4);
    }
};

int main(int argc, char** argv) {
    // Before any thread exists: move this process into a fresh network namespace.
    privateNamespace = ::unshare(CLONE_NEWNET) == 0;
    QCoreApplication app(argc, argv);
    NetworkMonitorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_network_monitor.moc"
