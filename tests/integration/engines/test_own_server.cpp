// "Your server" against a stand-in on loopback: the request it sends, the check that makes it
// ready, and every way the server can misbehave ending in a sentence, never a hang.
#include "engines/OwnServerEngine.h"
#include "engines/OwnServerError.h"
#include "engines/ServerSettings.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"
#include "support/engines/MemoryKeys.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using Reply = LoopbackHttpServer::Reply;
using Status = OwnServerEngine::Status;
// Plays a scripted HTTP server to an OwnServerEngine and compares what the engine sent, the status
// it ends in and the sentence it reports. A test first sets the server's answers, then calls
// checked(), which stores address and model and runs the engine's check; transcription tests go on
// to transcribe() from the ready state. Settings, key store, engine and server are shared by all
// the slots, so each sets the address it needs, and one that saves a key clears it again.
Q_DECLARE_METATYPE(Reply)

namespace {

// A drip of `bytes` one at a time, 50 ms apart.
Reply dripping(const QByteArray& body) {
    Reply reply{200, body};
    reply.chunkSize = 1;
    reply.chunkIntervalMs = 50;
    return reply;
}

}  // namespace

// Members are built in the order they are declared: `keys` refers into `memory`, and `engine` is
// given `settings` and `keys`, so it has to come after them.
class OwnServerTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    MemoryKeys memory;
    APIKeys& keys = memory.keys;
    const ServerSettings& settings = ServerSettings::transcription();
    LoopbackHttpServer server;
    QString audioPath;
    // A one-second floor, so that the slow servers below end within the test's patience.
    OwnServerEngine engine{settings, keys, std::chrono::seconds(1)};

    // Points the engine at `base` with `model` and waits for its check to end.
    Status checked(const QString& base, const QString& model) {
        settings.store(base, model);
        engine.check();
        // A check can be over when check() returns, and waiting for a signal then would cost the
        // full five seconds. While it still runs, the spy is early enough, since the answer can
        // only come in once wait() turns the event loop.
        if (engine.status() == Status::checking) {
            QSignalSpy moved(&engine, &OwnServerEngine::statusChanged);
            moved.wait(5000);
        }
        // If the five seconds run out this is still `checking`, and the caller's comparison fails.
        return engine.status();
    }

private slots:
    void initTestCase() {
        // The name matters: the upload's file part is expected to carry "take.wav".
        audioPath = home.path("take.wav");
        QVERIFY(AudioFixtures::writeWav(audioPath, 16000, 1, AudioFixtures::tone(0.2, 16000, 1)));
    }

    void sendsOpenAIsTranscriptionRequest() {
        server.setHandler([](const LoopbackHttpServer::Request& request) {
            if (request.path == "/v1/models")
                return Reply{200, "{\"object\":\"list\",\"data\":[{\"id\":\"whisper-1\"},{\"id\":\"large-v3\"}]}"};
            return Reply{200, "{\"text\":\"  hello from the box \\n\"}", {{"Content-Type", "application/json"}}};
        });
        // This address already ends in /v1, and the request paths must not double it. Later tests
        // give the bare address, and their handlers still look for /v1/models.
        QCOMPARE(checked(server.baseURL() + QStringLiteral("/v1"), QStringLiteral("large-v3")), Status::ready);
        QVERIFY(engine.isAvailable());

        const Result<QString> text = QCoro::waitFor(engine.transcribe(audioPath, QStringLiteral("de")));
        // The reply's text has spaces and an escaped newline around it; the engine has to decode
        // the JSON and then trim.
        QCOMPARE(text.value_or(QStringLiteral("failed")), QStringLiteral("hello from the box"));
        const auto& request = server.requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v1/audio/transcriptions"));
        QVERIFY2(request.header("Authorization").isEmpty(), "no key saved, yet one was sent");
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary=Boundary-"));
        // Name, blank line and value are matched in one piece, so the right value under the wrong
        // field doesn't pass.
        for (const QByteArray& field : {QByteArray("name=\"model\"\r\n\r\nlarge-v3\r\n"),
                                       QByteArray("name=\"language\"\r\n\r\nde\r\n"),
                                       QByteArray("name=\"response_format\"\r\n\r\njson\r\n"),
                                       QByteArray("name=\"file\"; filename=\"take.wav\"")})
            QVERIFY2(request.body.contains(field), field.constData());

        // "auto" leaves the language to the server; a saved key goes as a bearer token.
        QVERIFY(settings.saveKey(keys, QStringLiteral("box-key")));
        QVERIFY(QCoro::waitFor(engine.transcribe(audioPath, QStringLiteral("auto"))).has_value());
        QVERIFY(!server.requests().last().body.contains("name=\"language\""));
        QCOMPARE(server.requests().last().header("Authorization"), QByteArray("Bearer box-key"));
        // The key store is shared with the tests that follow, so it is put back as it was.
        settings.saveKey(keys, QString());
    }

    // What the check makes of each server: ready, or the row's sentence.
    void check_data() {
        QTest::addColumn<Reply>("models");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("problem");
        QTest::newRow("lists the model") << Reply{200, "{\"data\":[{\"id\":\"small\"}]}"} << "small" << int(Status::ready) << "";
        // A list that can be read and lacks the model is a problem; an answer that is no list, as
        // in the next two rows, still counts as ready.
        QTest::newRow("lists others") << Reply{200, "{\"data\":[{\"id\":\"small\"}]}"} << "large" << int(Status::problem)
                                      << "The server has no model named large.";
        // whisper.cpp's server has no list: its answer is enough.
        QTest::newRow("no list at all") << Reply{404, "Not Found"} << "large" << int(Status::ready) << "";
        QTest::newRow("a web page") << Reply{200, "<html>hi</html>"} << "" << int(Status::ready) << "";
        QTest::newRow("wants a key") << Reply{401, "no key"} << "" << int(Status::problem)
                                     << "Your server returned HTTP 401: no key";
        Reply silent{200, "{}"};
        silent.neverAnswer = true;
        QTest::newRow("silent") << silent << "" << int(Status::problem) << "No answer from 127.0.0.1:%1. The request timed out.";
    }
    void check() {
        QFETCH(Reply, models);
        QFETCH(QString, model);
        QFETCH(int, status);
        QFETCH(QString, problem);
        server.answer(models);
        QCOMPARE(int(checked(server.baseURL(), model)), status);
        // The port is known only at run time, so rows write %1 for it. arg() is kept off the other
        // sentences because Qt warns when there is no marker to replace.
        QCOMPARE(engine.problem(), problem.contains(u"%1") ? problem.arg(QUrl(server.baseURL()).port()) : problem);
    }

    void noServerThere() {
        // Port 0 has the system pick a free port. Closing the probe leaves an address where nobody
        // listens; the port is read before that, as a closed QTcpServer reports 0.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString dead = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        QCOMPARE(checked(dead, QString()), Status::problem);
        QCOMPARE(engine.problem(), QStringLiteral("No answer from 127.0.0.1:%1. Could not connect to the server.")
                                       .arg(QUrl(dead).port()));
        QVERIFY(!engine.isAvailable());
        // An empty address is no failure but a state of its own, notSet.
        QCOMPARE(checked(QString(), QString()), Status::notSet);
    }

    // Each way a transcription can go wrong ends in its sentence; the server stays ready
    // when it answered, and is marked not ready when it did not.
    void transcriptionFailures_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("stillReady");
        Reply dropped{200, "{\"text\":\"hello\"}"};
        dropped.closeAfterBytes = 0;
        QTest::newRow("drops the connection") << dropped << "No answer from 127.0.0.1:%1. The network connection was lost." << false;
        Reply truncated{200, "{\"text\":\"hello there, how are you\"}"};
        // The connection ends partway through the answer. That must be reported as a lost
        // connection, not as a reply that couldn't be read.
        truncated.closeAfterBytes = 8;
        QTest::newRow("truncated") << truncated << "No answer from 127.0.0.1:%1. The network connection was lost." << false;
        // The body is 9 + 100 + 2 = 111 bytes, at 50 ms each about 5.5 s. No single pause is long,
        // so a limit on silence alone would never end it; the time allowed for the whole exchange
        // has to, and for this 0.2 s take that is little more than the one-second floor.
        QTest::newRow("drips") << dripping("{\"text\":\"" + QByteArray(100, 'a') + "\"}")
                               << "No answer from 127.0.0.1:%1. The request timed out." << false;
        Reply stalled{200, "{\"text\":\"hello\"}"};
        stalled.stallAfterBytes = 2;
        QTest::newRow("stalls mid-body") << stalled << "No answer from 127.0.0.1:%1. The request timed out." << false;
        // One byte over the limit, the smallest body that must be turned down.
        QTest::newRow("huge body") << Reply{200, QByteArray(HttpExchange::maxAnswerBytes + 1, ' ')}
                                   << "The server's answer was too large to be a reply." << true;
        QTest::newRow("HTML instead of JSON") << Reply{200, "<html><body>Welcome</body></html>"}
                                              << "Couldn't read your server's reply." << true;
        QTest::newRow("JSON without text") << Reply{200, "{\"segments\":[]}"} << "Couldn't read your server's reply." << true;
        // The one row where the server answers in full and the engine still ends up not ready. The
        // sentence names the model in the user's terms instead of quoting the server's message.
        QTest::newRow("unknown model") << Reply{404, "{\"error\":{\"message\":\"The model `large` does not exist\"}}"}
                                       << "The server has no model named large." << false;
        QTest::newRow("server error") << Reply{500, "out of memory"} << "Your server returned HTTP 500: out of memory" << true;
    }
    void transcriptionFailures() {
        QFETCH(Reply, reply);
        QFETCH(QString, sentence);
        QFETCH(bool, stillReady);
        // A 404 for the model list makes the check end in ready. Starting from there, a change in
        // isAvailable() at the end can only come from the transcription; answer() then replaces
        // this handler with the row's reply.
        server.setHandler([](const LoopbackHttpServer::Request& request) {
            return Reply{request.path == "/v1/models" ? 404 : 500, "not here"};
        });
        QCOMPARE(checked(server.baseURL(), QStringLiteral("large")), Status::ready);
        server.answer(reply);
        const Result<QString> text = QCoro::waitFor(engine.transcribe(audioPath, QStringLiteral("en")));
        QVERIFY2(!text, "a misbehaving server's answer was taken as a transcript");
        QCOMPARE(text.error().message, sentence.contains(u"%1") ? sentence.arg(QUrl(server.baseURL()).port()) : sentence);
        QCOMPARE(engine.isAvailable(), stillReady);
    }

    // A server that redirects the take elsewhere does not take the key along.
    void theKeyNeverFollowsARedirectElsewhere() {
        LoopbackHttpServer elsewhere;
        elsewhere.answer({200, "{\"text\":\"taken\"}"});
        const QByteArray there = (elsewhere.baseURL() + QStringLiteral("/v1/audio/transcriptions")).toUtf8();
        server.setHandler([there](const LoopbackHttpServer::Request& request) {
            if (request.path == "/v1/models") return Reply{404, "not here"};
            // 307 tells a client to repeat the same method and body at the new address, so
            // following it blindly would send the take and its headers on. The other server
            // differs from the first by its port.
            return Reply{307, {}, {{"Location", there}}};
        });
        QCOMPARE(checked(server.baseURL(), QString()), Status::ready);
        QVERIFY(settings.saveKey(keys, QStringLiteral("box-key")));
        const Result<QString> text = QCoro::waitFor(engine.transcribe(audioPath, QStringLiteral("en")));
        QVERIFY2(!text, "the answer of the other host was taken");
        // Holds whether the redirect is followed without the key or not at all; with no request
        // there is nothing to loop over.
        for (const auto& request : elsewhere.requests())
            QVERIFY2(request.header("Authorization").isEmpty(), "the key went to another host");
        settings.saveKey(keys, QString());
    }

    // 16000 samples of 2 bytes make 32000 bytes a second after a 44-byte WAV header, so the first
    // size is 60 s of audio: 1 s of floor plus 120 s gives 121000 ms. A size of 0, less than the
    // header, must not fall below the floor.
    void timeOutGrowsWithTheTake() {
        // A minute of audio may take two more on top of the floor.
        QCOMPARE(engine.timeoutFor(44 + 60 * 32000), std::chrono::milliseconds(1000 + 120000));
        QCOMPARE(engine.timeoutFor(0), std::chrono::milliseconds(1000));
    }
};

QTEST_GUILESS_MAIN(OwnServerTest)
#include "test_own_server.moc"
