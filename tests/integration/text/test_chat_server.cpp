// The rewrite's model on a server of the user's own, against a stand-in on loopback written
// from OpenAI's public chat-completions documentation (the shape llama.cpp's server and Ollama
// answer too): the tidy pass with no OpenAI key, and each failure in the server's words.
#include "engines/ServerSettings.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"
#include "support/engines/MemoryKeys.h"
#include "text/ChatRoute.h"
#include "text/OpenAIClient.h"
#include "text/TextCleaner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using Reply = LoopbackHttpServer::Reply;
// Lets a Reply sit in a test-data column: QTest::addColumn and QFETCH in failuresNameTheServer
// pass it around as a QVariant.
Q_DECLARE_METATYPE(Reply)

namespace {

// A chat completion as the documentation shows it.
LoopbackHttpServer::Reply completion(const QString& content) {
    const QJsonObject message{{"role", "assistant"}, {"content", content}};
    const QJsonObject body{{"id", "chatcmpl-1"},
                           {"object", "chat.completion"},
                           {"created", 1700000000},
                           {"model", "llama3.2"},
                           {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}},
                           {"usage", QJsonObject{{"prompt_tokens", 9}, {"completion_tokens", 3}, {"total_tokens", 12}}}};
    // The content goes in untouched, so spaces around a test's text reach the client and have to
    // be gone from the tidied result.
    return {200, QJsonDocument(body).toJson(QJsonDocument::Compact), {{"Content-Type", "application/json"}}};
}

}  // namespace

// One server and one key store serve the whole run, so state carries over from one test function
// to the next. init() puts the settings back each time but leaves the keys alone: a test that
// saves a key has to take it out again, or later tests would send it.
class ChatServerTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    MemoryKeys memory;
    // Refers into memory, which therefore has to stay declared above it.
    APIKeys& keys = memory.keys;
    const ServerSettings& rewrite = ServerSettings::rewrite();
    LoopbackHttpServer server;

private slots:
    // Runs before each test function and each data row. It undoes what theRouteFollowsTheProvider
    // leaves behind: an address off the loopback and the provider set to "openai".
    void init() {
        Settings::setValue(QString::fromLatin1(ChatRoute::providerKey), QStringLiteral("server"));
        rewrite.store(server.baseURL(), QStringLiteral("llama3.2"));
        Settings::setValue(QString::fromLatin1(TextCleaner::enabledKey), true);
    }

    void theRouteFollowsTheProvider() {
        QVERIFY(keys.value(APIKeys::openAI).isEmpty());
        QVERIFY(ChatRoute::ready(keys));
        // The provider is still "server" here; the empty address alone makes the route unready.
        rewrite.store(QString(), QString());
        QVERIFY(!ChatRoute::ready(keys));
        // Plain http off the user's network waits for a yes.
        rewrite.store(QStringLiteral("http://203.0.113.9:8080"), QString());
        QVERIFY(!ChatRoute::ready(keys));
        rewrite.allowInClear();
        QVERIFY(ChatRoute::ready(keys));
        // The server's address is still stored and allowed, so the missing OpenAI key is what
        // decides now.
        Settings::setValue(QString::fromLatin1(ChatRoute::providerKey), QStringLiteral("openai"));
        QVERIFY(!ChatRoute::ready(keys));
        QCOMPARE(ChatRoute::target(keys, {QStringLiteral("m")}).error().message,
                 QStringLiteral("Add your OpenAI key in Settings."));
    }

    void tidiesWithTheServerAndNoOpenAIKey() {
        // This answer stays in place until the next answer() call, so both clean() calls below get
        // it.
        server.answer(completion(QStringLiteral(" So the plan works. ")));
        TextCleaner tidy(keys);
        QCOMPARE(QCoro::waitFor(tidy.clean(QStringLiteral("um so the plan works"))), QStringLiteral("So the plan works."));
        // Read before the next clean(), after which another request is the last one.
        const auto& request = server.requests().last();
        QCOMPARE(request.path, QByteArray("/v1/chat/completions"));
        // With no key saved there must be no header value at all, not a bare "Bearer" with nothing
        // behind it.
        QVERIFY(request.header("Authorization").isEmpty());
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("model").toString(), QStringLiteral("llama3.2"));
        QCOMPARE(body.value("messages").toArray().first().toObject().value("content").toString(),
                 TextCleaner::openAIPrompt(QStringLiteral("um so the plan works")));

        QVERIFY(rewrite.saveKey(keys, QStringLiteral("local-key")));
        QCOMPARE(QCoro::waitFor(tidy.clean(QStringLiteral("um so"))), QStringLiteral("So the plan works."));
        QCOMPARE(server.requests().last().header("Authorization"), QByteArray("Bearer local-key"));
        // Empties the key again, because init() does not.
        rewrite.saveKey(keys, QString());

        // A server that fails leaves the words as they came.
        server.answer(Reply{500, "busy"});
        // The spaces around the words survive here, while the successful reply above came back
        // trimmed: on failure the input is returned as it was, not a cleaned form of it.
        QCOMPARE(QCoro::waitFor(tidy.clean(QStringLiteral(" um so "))), QStringLiteral(" um so "));
    }

    void failuresNameTheServer_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("error status") << Reply{503, "loading model"} << "Your server returned HTTP 503: loading model";
        QTest::newRow("a web page") << Reply{200, "<html>llama</html>"} << "Couldn't read your server's reply.";
        QTest::newRow("no choices") << Reply{200, "{\"choices\":[]}"} << "Couldn't read your server's reply.";
        // A valid reply that stops after 20 bytes, far short of its JSON, so the failure is the
        // lost connection and not the content.
        Reply cut = completion(QStringLiteral("a long answer that is cut"));
        cut.closeAfterBytes = 20;
        // The %1 is the port, which the test takes from the server's own URL.
        QTest::newRow("cut off") << cut << "No answer from 127.0.0.1:%1. The network connection was lost.";
    }
    void failuresNameTheServer() {
        QFETCH(Reply, reply);
        QFETCH(QString, sentence);
        server.answer(reply);
        const auto target = ChatRoute::target(keys, {});
        // Has to hold before *target is read below; QVERIFY leaves the function when it fails.
        QVERIFY(target);
        const Result<QString> answer = QCoro::waitFor(OpenAIClient::complete(QStringLiteral("p"), *target));
        QVERIFY(!answer);
        QCOMPARE(answer.error().message,
                 sentence.contains(u"%1") ? sentence.arg(QUrl(server.baseURL()).port()) : sentence);
    }
};

// No window is needed, but QCoro::waitFor and the sockets need an event loop, so a core
// application is made.
QTEST_GUILESS_MAIN(ChatServerTest)
#include "test_chat_server.moc"
