// Every request to a web service ends with an answer or a sentence, whatever the server does.
#include "engines/HttpExchange.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"

#include <QCoroTask>
#include <QtTest>

using Reply = LoopbackHttpServer::Reply;
Q_DECLARE_METATYPE(Reply)

class HostileServersTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    LoopbackHttpServer server;

private slots:
    // What the exchange makes of each way a server can misbehave: `sentence` is the start of
    // the error, or empty for an answer.
    void eachEndsWithItsSentence_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("sentence");
        const QByteArray hundred(100, 'x');
        QTest::newRow("a whole answer") << Reply{200, "fine"} << "";
        QTest::newRow("an error page is an answer") << Reply{503, "<html>busy</html>"} << "";
        Reply drip{200, hundred};
        drip.chunkSize = 1;
        drip.chunkIntervalMs = 50;  // five seconds for the body, against a one-second limit
        QTest::newRow("drips a byte at a time") << drip << "The request timed out.";
        Reply silent{200, hundred};
        silent.stallAfterBytes = 0;
        QTest::newRow("headers and then nothing") << silent << "The request timed out.";
        Reply cut{200, hundred};
        cut.closeAfterBytes = 10;
        QTest::newRow("closes mid-body") << cut << "The network connection was lost.";
        QTest::newRow("far too large") << Reply{200, QByteArray(HttpExchange::maxAnswerBytes + 1, 'x')}
                                       << "The server's answer was too large to be a reply.";
        QTest::newRow("redirects in a loop") << Reply{302, {}, {{"Location", "/loop"}}} << "The request failed:";
    }
    void eachEndsWithItsSentence() {
        QFETCH(Reply, reply);
        QFETCH(QString, sentence);
        server.answer(reply);
        QNetworkRequest request(QUrl(server.baseURL() + QStringLiteral("/loop")));
        const Result<HttpAnswer> answer =
            QCoro::waitFor(HttpExchange::send(request, "GET", {}, std::chrono::milliseconds(1000)));
        if (sentence.isEmpty()) {
            QVERIFY2(answer.has_value(), answer ? "" : qPrintable(answer.error().message));
            QCOMPARE(answer->status, reply.status);
            QCOMPARE(answer->body, reply.body);
            return;
        }
        QVERIFY2(!answer.has_value(), "the misbehaving server's reply was taken as an answer");
        QVERIFY2(answer.error().message.startsWith(sentence), qPrintable(answer.error().message));
    }
};

QTEST_GUILESS_MAIN(HostileServersTest)
#include "test_hostile_servers.moc"
