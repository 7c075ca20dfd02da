#include "app/TypingPermission.h"
#include "app/MicrophonePermission.h"
#include "app/Updater.h"
#include "core/Settings.h"
#include "support/TempHome.h"
#include "support/platform/FakeDesktop.h"

#include <QCoroSignal>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers every request with one canned HTTP response.
class CannedServer : public QTcpServer {
public:
    QByteArray response;
    CannedServer() {
        // No port is given, so the system picks a free one and url() reads it back.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n")) return;
                    // The response is read when a request arrives, so reply() can change it
                    // between checks. disconnectFromHost() closes only after the written bytes
                    // have gone out.
                    s->write(response);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/feed.json").arg(serverPort()); }
    void reply(int status, const QByteArray& body) {
        response = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
};

}  // namespace

class PermissionsAndUpdatesTest : public QObject {
    Q_OBJECT
    TempHome home;
    FakeDesktop fakes;

private slots:
    void trustIsLookedAtAgainWhenSussoBecomesActive() {
        fakes.trust->trusted = false;
        TypingPermission gate(*fakes.trust, *fakes.links);
        QVERIFY(!gate.isTrusted());

        // Granted elsewhere: nothing changes until Susso is active again.
        fakes.trust->trusted = true;
        // Runs the event loop for a moment, so that a look nobody asked for would have its chance
        // to show up.
        QTest::qWait(10);
        QVERIFY(!gate.isTrusted());
        // Emitted by hand: the test needs the signal, not a real change of focus.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY(gate.isTrusted());

        // Revoked while active: stays until the next look.
        fakes.trust->trusted = false;
        QVERIFY(gate.isTrusted());
        // askAgain() looks afresh and returns the new answer; the next line checks that the gate
        // kept it too.
        QVERIFY(!gate.askAgain());
        QVERIFY(!gate.isTrusted());
    }

    void theHelpPageIsWrittenAndOpened() {
        // The gate is a temporary and gone after this statement, so the page has to outlive it to
        // be read below.
        TypingPermission(*fakes.trust, *fakes.links).showHowToAllow();
        QCOMPARE(fakes.links->opened.size(), 1);
        const QString path = fakes.links->opened.first().toLocalFile();
        QCOMPARE(path, TypingPermission::helpPagePath());
        QFile page(path);
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("XTEST"));
    }

    void theMicrophoneAnswersWhatTheSoundServerSays() {
        fakes.microphoneAccess->authorised = true;
        QCOMPARE(QCoro::waitFor(MicrophonePermission::request(*fakes.microphoneAccess)), true);
        fakes.microphoneAccess->authorised = false;
        QCOMPARE(QCoro::waitFor(MicrophonePermission::request(*fakes.microphoneAccess)), false);
    }

    void updatesAreOnlyCheckedAgainstAConfiguredFeed() {
        CannedServer server;
        Updater updater;  // made with no feed configured
        QVERIFY(!updater.canCheckForUpdates());
        QCoro::waitFor(updater.check());
        QCOMPARE(updater.status(), QString());

        // The same updater goes on being used, so the feed must be looked up later than its
        // construction.
        Settings::setValue("updateFeedURL", server.url());
        server.reply(200, R"({"version": "99.1"})");
        QCoro::waitFor(updater.check());
        QCOMPARE(updater.status(), QString("Susso 99.1 is available. Update it with your package manager."));
        QVERIFY(updater.canCheckForUpdates());

        // 99.1 and 0.0.1 lie far to either side, so both outcomes hold for any build version
        // between them.
        server.reply(200, R"({"version": "0.0.1"})");
        QCoro::waitFor(updater.check());
        QCOMPARE(updater.status(), QString("Susso is up to date."));

        server.reply(404, "<html>not here</html>");
        QCoro::waitFor(updater.check());
        QCOMPARE(updater.status(), QString("Couldn't check for updates. Try again later."));
    }
};

QTEST_MAIN(PermissionsAndUpdatesTest)
#include "test_permissions_and_updates.moc"
