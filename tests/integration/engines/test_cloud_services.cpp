// The cloud engines, chat completions, the tidy pass and the chat-model scan, against a real
// HTTP server on loopback: the exact requests, and every way an answer can go wrong.
#include "services/APIKeys.h"
#include "core/Clock.h"
#include "text/OpenAIClient.h"
#include "engines/Vocabulary.h"
#include "text/TextCleaner.h"
#include "engines/ModelRegistry.h"
#include "engines/ScribeEngine.h"
#include "engines/ServiceEndpoints.h"
#include "engines/WhisperCloudEngine.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/MemorySecretStore.h"
#include "support/engines/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

using Reply = LoopbackHttpServer::Reply;

namespace {

// Builds the body a request is expected to carry, byte for byte: the fields in the order given,
// then the file. The fields are a list of pairs and not a map, because their order counts and a
// name may come more than once, as "keyterms" does.
QByteArray multipart(const QByteArray& boundary, const QList<QPair<QByteArray, QByteArray>>& fields,
                     const QByteArray& filename, const QByteArray& audio) {
    QByteArray body;
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    // The audio part comes last. The closing delimiter has two more dashes after the boundary;
    // without them the form would have no end.
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
            "\"\r\nContent-Type: audio/wav\r\n\r\n" + audio + "\r\n--" + boundary + "--\r\n";
    return body;
}

// A port where nothing listens.
QString deadURL() {
    // Port 0 lets the system pick a free port. The number is read before close(), since a closed
    // server reports port 0, and from then on a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Runs the event loop until the coroutine has finished, so a test slot can stay a plain function.
// The task is moved in because a QCoro task can't be copied.
template <class T>
T wait(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

}  // namespace

// The slots share one server, one key store and the settings, and Qt Test runs them in the order
// they are declared, so what one leaves behind reaches the next. modelScan, for one, expects the
// OpenAI key that tidyPassNeverFails puts back. Most checks follow one pattern: set the server's
// next answer, make the call, then look at the result and at the last request received.
class CloudServicesTest : public QObject {
    Q_OBJECT
    KeyNotifier keySaves;  // no one follows the keys here
    EngineTestHome home;
    std::unique_ptr<APIKeys> apiKeys = std::make_unique<APIKeys>(std::make_shared<MemorySecretStore>(), keySaves);
    // Built from *apiKeys, so it has to be declared after it: members are initialised in the order
    // of declaration.
    TextCleaner tidy{*apiKeys};
    LoopbackHttpServer server;
    QString audioPath;
    // The bytes of the file at audioPath, set once in initTestCase and compared with the file part
    // of each upload checked.
    QByteArray audio;

    // A new engine for each call, so nothing but the keys and settings carries over from one
    // request to the next. It is a local that outlives the wait, so the coroutine never runs on a
    // destroyed engine.
    Result<QString> whisperCloud(const QString& language) {
        WhisperCloudEngine engine(*apiKeys);
        return wait(engine.transcribe(audioPath, language));
    }
    Result<QString> scribe(const QString& language) {
        ScribeEngine engine(*apiKeys);
        return wait(engine.transcribe(audioPath, language));
    }
    // Gives the boundary named in the Content-Type header, or nothing when the header differs in
    // any way from the expected shape: "Boundary-" and an upper-case UUID. The boundary is new
    // each time, so it has to be read from the request before the expected body can be built.
    QByteArray boundaryOf(const LoopbackHttpServer::Request& request) {
        const QByteArray type = request.header("Content-Type");
        static const QRegularExpression shape(QStringLiteral("^multipart/form-data; boundary=(Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"));
        const auto match = shape.match(QString::fromUtf8(type));
        return match.hasMatch() ? match.captured(1).toUtf8() : QByteArray();
    }

private slots:
    void initTestCase() {
        // The space in the name is deliberate input: the file name must arrive in the form as it
        // is, neither escaped nor cut.
        audioPath = home.path("take one.wav");
        QVERIFY(AudioFixtures::writeWav(audioPath, 16000, 1, AudioFixtures::tone(0.2, 16000, 1)));
        QFile f(audioPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Read back from disk, so the comparison is with the very bytes the engines find there,
        // WAV header included.
        audio = f.readAll();
        Settings::setValue(QString::fromLatin1(ServiceEndpoints::openAIKey), server.baseURL());
        // This base URL ends in a slash and the OpenAI one doesn't. The path expected later is
        // still "/v1/speech-to-text", with no doubled slash.
        Settings::setValue(QString::fromLatin1(ServiceEndpoints::elevenLabsKey), server.baseURL() + u'/');
        QVERIFY(apiKeys->save(APIKeys::openAI, QStringLiteral("sk-open")));
        QVERIFY(apiKeys->save(APIKeys::elevenLabs, QStringLiteral("xi-eleven")));
    }

    void whisperCloudSendsTheExactRequest() {
        // The reply is plain text, as response_format asks, and the space around it must be
        // trimmed.
        server.answer({200, "  hello there\n"});
        auto text = whisperCloud(QStringLiteral("de"));
        QCOMPARE(text.value_or("failed"), QStringLiteral("hello there"));
        const auto& request = server.requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v1/audio/transcriptions"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer sk-open"));
        // Each service gets its own key in its own header; scribeSendsTheExactRequest checks the
        // reverse.
        QVERIFY(request.header("xi-api-key").isEmpty());
        const QByteArray boundary = boundaryOf(request);
        QVERIFY(!boundary.isEmpty());
        QCOMPARE(request.body, multipart(boundary, {{"model", "whisper-1"}, {"response_format", "text"}, {"language", "de"}},
                                         "take one.wav", audio));

        // A reply of nothing but a newline is a success with empty text. An error would show as
        // "failed" through value_or, so the two can't be confused.
        server.answer({200, "\n"});
        QCOMPARE(whisperCloud(QStringLiteral("auto")).value_or("failed"), QString());
        const auto& detect = server.requests().last();
        // "auto" is not sent as a language: the field is left out altogether.
        QCOMPARE(detect.body, multipart(boundaryOf(detect), {{"model", "whisper-1"}, {"response_format", "text"}},
                                        "take one.wav", audio));
        QVERIFY(boundaryOf(detect) != boundary);
    }

    void scribeSendsTheExactRequest() {
        // The reply says French although German was asked for. The text must come through anyway,
        // trimmed and with its accent intact.
        server.answer({200, "{\"text\":\"  bonjour à tous \",\"language_code\":\"fr\",\"language_probability\":0.9}"});
        auto text = scribe(QStringLiteral("de"));
        QCOMPARE(text.value_or("failed"), QStringLiteral("bonjour à tous"));
        const auto& request = server.requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v1/speech-to-text"));
        QCOMPARE(request.header("xi-api-key"), QByteArray("xi-eleven"));
        QVERIFY(request.header("Authorization").isEmpty());
        QCOMPARE(request.body, multipart(boundaryOf(request),
                                         {{"model_id", "scribe_v2"}, {"tag_audio_events", "false"}, {"language_code", "de"}},
                                         "take one.wav", audio));
        // The reply may lack the language fields, and an empty language must leave language_code
        // out of the request.
        server.answer({200, "{\"text\":\"hi\"}"});
        QCOMPARE(scribe(QString()).value_or("failed"), QStringLiteral("hi"));
        QVERIFY(!server.requests().last().body.contains("language_code"));
    }

    void theUsersWordsGoWithEachRequest() {
        // A long list: OpenAI gets whole words from the top within its prompt, ElevenLabs each
        // word as a key term but the one too long for it.
        QStringList words{QStringLiteral("Susso"), QStringLiteral("Anna Berg"), QStringLiteral("susso")};
        // With these the list is too long for the OpenAI prompt, so the cut is put to the test as
        // well as the order.
        for (int i = 0; i < 200; ++i) words << QStringLiteral("Name%1").arg(i);
        words << QString(51, u'x');
        Settings::setValue(QString::fromLatin1(Vocabulary::settingsKey), words.join(u'\n'));
        // The expected prompt comes from the function under test, so the next two checks pin down
        // its content before it is compared with the request.
        const QString prompt = Vocabulary::promptWithin(Vocabulary::words(), Vocabulary::openAIPromptCharacters);
        QVERIFY(prompt.startsWith(QStringLiteral("Susso, Anna Berg, Name0, Name1, ")));
        // The lower bound shows that no word was left out needlessly. The longest of the numbered
        // entries, such as ", Name100", takes 9 characters, so a prompt 10 or more short of the
        // limit would have had room for another.
        QVERIFY(prompt.size() <= Vocabulary::openAIPromptCharacters && prompt.size() > Vocabulary::openAIPromptCharacters - 10);

        server.answer({200, "hello"});
        QVERIFY(whisperCloud(QStringLiteral("en")));
        const auto& openAI = server.requests().last();
        QCOMPARE(openAI.body, multipart(boundaryOf(openAI),
                                        {{"model", "whisper-1"}, {"response_format", "text"}, {"language", "en"},
                                         {"prompt", prompt.toUtf8()}},
                                        "take one.wav", audio));

        server.answer({200, "{\"text\":\"hi\"}"});
        QVERIFY(scribe(QStringLiteral("en")));
        const auto& eleven = server.requests().last();
        // "susso" is missing here because it repeats "Susso" in another case, and the first
        // spelling wins. The 51-character word is missing too. Each word is a field of its own,
        // all with the same name.
        QList<QPair<QByteArray, QByteArray>> fields{{"model_id", "scribe_v2"}, {"tag_audio_events", "false"}, {"language_code", "en"},
                                                    {"keyterms", "Susso"}, {"keyterms", "Anna Berg"}};
        for (int i = 0; i < 200; ++i) fields.append({"keyterms", QByteArray("Name") + QByteArray::number(i)});
        QCOMPARE(eleven.body, multipart(boundaryOf(eleven), fields, "take one.wav", audio));
        // Otherwise the words would go along with the transcriptions in later slots.
        Settings::remove(QString::fromLatin1(Vocabulary::settingsKey));
    }

    // An expected text that starts with "=" stands for a success with the rest as the transcript;
    // any other is the exact error message.
    void failures_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // 313 bytes, longer than both cuts: the OpenAI message quotes the first 160 characters of
        // the body, the ElevenLabs one the first 200.
        const QByteArray html = "<html>" + QByteArray(300, 'x') + "</html>";
        QTest::newRow("openai 401") << "openai" << 401 << html
                                    << "OpenAI returned HTTP 401: " + QString::fromLatin1(html.left(160));
        // A body that can't be decoded is left out, so the message ends right after the colon and
        // space.
        QTest::newRow("openai 500, body not UTF-8") << "openai" << 500 << QByteArray("\xff\xfe bad")
                                                    << "OpenAI returned HTTP 500: ";
        QTest::newRow("scribe 500 with a long page") << "scribe" << 500 << html
                                                     << "ElevenLabs HTTP 500: " + QString::fromLatin1(html.left(200));
        QTest::newRow("scribe reply not JSON") << "scribe" << 200 << QByteArray("<html>oops</html>")
                                               << "ElevenLabs' reply isn't valid JSON.";
        QTest::newRow("scribe reply without text") << "scribe" << 200 << QByteArray("{\"language_code\":\"en\"}")
                                                   << "ElevenLabs' reply has no text.";
        // No language is asked for in this test, so the English comes from the reply. The Cyrillic
        // word goes, and one space is left where there were two.
        QTest::newRow("scribe English keeps Latin script") << "scribe" << 200
                                                           << QByteArray("{\"text\":\"good привет morning\",\"language_code\":\"en\"}")
                                                           << "=good morning";
    }

    void failures() {
        QFETCH(QString, engine);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server.answer({status, body});
        auto result = engine == u"openai" ? whisperCloud(QString()) : scribe(QString());
        if (expected.startsWith(u'=')) {
            QCOMPARE(result.value_or("failed"), expected.mid(1));
        } else {
            // error() is read only after the result is known to be a failure.
            QVERIFY(!result);
            QCOMPARE(result.error().message, expected);
        }
    }

    void noKeyNoFileNoNetwork() {
        // The same count serves the missing keys and the missing file: none of these calls may
        // reach the server.
        const int before = int(server.requests().size());
        // Saving an empty string takes the key away, and both engines then report themselves
        // unavailable.
        apiKeys->save(APIKeys::openAI, QString());
        apiKeys->save(APIKeys::elevenLabs, QString());
        QVERIFY(!WhisperCloudEngine(*apiKeys).isAvailable() && !ScribeEngine(*apiKeys).isAvailable());
        QCOMPARE(whisperCloud(QString()).error().message, QStringLiteral("Add your OpenAI key in Settings."));
        // Worded like an HTTP 401 answer, though no request was sent, as the count below confirms.
        QCOMPARE(scribe(QString()).error().message, QStringLiteral("ElevenLabs HTTP 401: Add your ElevenLabs key in Settings"));
        QCOMPARE(int(server.requests().size()), before);
        // Put back before the next step, so that it fails for want of the file and not of the key.
        apiKeys->save(APIKeys::openAI, QStringLiteral("sk-open"));
        apiKeys->save(APIKeys::elevenLabs, QStringLiteral("xi-eleven"));

        // The temporary engine lives until the end of the full statement, and so through the whole
        // wait.
        auto unreadable = wait(WhisperCloudEngine(*apiKeys).transcribe(home.path("gone.wav"), QString()));
        QVERIFY(unreadable.error().message.startsWith(QStringLiteral("Couldn't read the audio file “gone.wav”")));
        QCOMPARE(int(server.requests().size()), before);

        Settings::setValue(QString::fromLatin1(ServiceEndpoints::openAIKey), deadURL());
        auto refused = whisperCloud(QString());
        // Restored before the checks: a failing check leaves the slot at once, and later slots
        // would be left with the dead address.
        Settings::setValue(QString::fromLatin1(ServiceEndpoints::openAIKey), server.baseURL());
        QVERIFY(!refused);
        QCOMPARE(refused.error().domain, QStringLiteral("Susso.Network"));
        QCOMPARE(refused.error().message, QStringLiteral("Could not connect to the server."));
    }

    void chatCompletion() {
        server.answer({200, "{\"id\":\"x\",\"choices\":[{\"index\":0,\"message\":{\"role\":\"assistant\",\"content\":\"  Fixed text.\\n\"}}]}"});
        // The key is an argument here and differs from the stored "sk-open", so the header check
        // shows which one was sent. The quotes and the line break in the prompt test the JSON
        // escaping.
        auto reply = wait(OpenAIClient::complete(QStringLiteral("Say \"hi\"\nplease"), QStringLiteral("gpt-5.4-mini"), QStringLiteral("sk-chat")));
        QCOMPARE(reply.value_or("failed"), QStringLiteral("Fixed text."));
        const auto& request = server.requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v1/chat/completions"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer sk-chat"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Compared as parsed JSON, so key order and spacing don't matter, but one field too many
        // or too few still fails.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QJsonObject expectedBody{{"model", "gpt-5.4-mini"},
                                       {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", "Say \"hi\"\nplease"}}}}};
        QCOMPARE(body, expectedBody);
    }

    void chatFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // 212 bytes, so the cut at 160 characters shows.
        const QByteArray longError = "{\"error\":\"" + QByteArray(200, 'e') + "\"}";
        QTest::newRow("429 with a long body") << 429 << longError
                                              << "OpenAI returned HTTP 429: " + QString::fromLatin1(longError.left(160));
        // This row and the next two arrive with status 200 but hold no usable text: an empty list,
        // a null and no JSON at all. They share one message.
        QTest::newRow("no choices") << 200 << QByteArray("{\"choices\":[]}") << "Couldn't read OpenAI's reply.";
        QTest::newRow("null content") << 200 << QByteArray("{\"choices\":[{\"message\":{\"content\":null}}]}")
                                      << "Couldn't read OpenAI's reply.";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "Couldn't read OpenAI's reply.";
    }

    void chatFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server.answer({status, body});
        auto reply = wait(OpenAIClient::complete(QStringLiteral("p"), QStringLiteral("m"), QStringLiteral("k")));
        QVERIFY(!reply);
        QCOMPARE(reply.error().message, expected);
    }

    // The key is checked before anything is sent, so the request count must not move.
    void chatWithoutKeySendsNothing() {
        const int before = int(server.requests().size());
        auto reply = wait(OpenAIClient::complete(QStringLiteral("p"), QStringLiteral("m"), QString()));
        QCOMPARE(reply.error().message, QStringLiteral("Add your OpenAI key in Settings."));
        QCOMPARE(int(server.requests().size()), before);
    }

    // Whatever goes wrong, the caller gets its own text back unchanged, outer spaces and newline
    // included. No error reaches it.
    void tidyPassNeverFails() {
        const QString raw = QStringLiteral("  um so like the plan works \n");
        // Without the setting the pass is off, so the text comes back with no request.
        Settings::remove(QString::fromLatin1(TextCleaner::enabledKey));
        const int before = int(server.requests().size());
        QCOMPARE(wait(tidy.clean(raw)), raw);
        Settings::setValue(QString::fromLatin1(TextCleaner::enabledKey), true);
        // Text of nothing but white space isn't worth a request even with the pass on; the count
        // below covers this call and the one before.
        QCOMPARE(wait(tidy.clean(QStringLiteral(" \n "))), QStringLiteral(" \n "));
        QCOMPARE(int(server.requests().size()), before);

        server.answer({429, "slow down"});
        QCOMPARE(wait(tidy.clean(raw)), raw);
        // A blank answer counts as a failure too, or it would wipe out what was said.
        server.answer({200, "{\"choices\":[{\"message\":{\"content\":\"   \"}}]}"});
        QCOMPARE(wait(tidy.clean(raw)), raw);

        // The list modelScan sees written, filled by hand here: with gpt-5.4-nano marked missing,
        // the request must name gpt-5.4-mini.
        Settings::setValue(QStringLiteral("modelRegistry_missing"), QStringList{"gpt-5.4-nano"});
        server.answer({200, "{\"choices\":[{\"message\":{\"content\":\" So the plan works. \"}}]}"});
        QCOMPARE(wait(tidy.clean(raw)), QStringLiteral("So the plan works."));
        const QJsonObject sent = QJsonDocument::fromJson(server.requests().last().body).object();
        QCOMPARE(sent.value("model").toString(), QStringLiteral("gpt-5.4-mini"));
        // The transcript goes into the prompt trimmed, whereas the fallbacks above return it
        // untrimmed.
        QCOMPARE(sent.value("messages").toArray().first().toObject().value("content").toString(),
                 TextCleaner::cleanerInstructions + "\n\nTRANSCRIPT:\num so like the plan works\n\nCLEANED:");
        QVERIFY(TextCleaner::cleanerInstructions.endsWith(QStringLiteral("no preamble.")));

        apiKeys->save(APIKeys::openAI, QString());
        const int afterKey = int(server.requests().size());
        QCOMPARE(wait(tidy.clean(raw)), raw);
        QCOMPARE(int(server.requests().size()), afterKey);
        // modelScan needs this key for its requests.
        apiKeys->save(APIKeys::openAI, QStringLiteral("sk-open"));
        Settings::remove(QStringLiteral("modelRegistry_missing"));
    }

    void modelScan() {
        ModelRegistry registry(*apiKeys);
        // One model is unknown to this server and the others exist, so the scan has both outcomes
        // to sort.
        server.setHandler([](const LoopbackHttpServer::Request& r) {
            return r.path == "/v1/models/gpt-5.4" ? Reply{404, "{}"} : Reply{200, "{}"};
        });
        // With no time of a last scan on record, a scan is due at once.
        Settings::remove(QStringLiteral("modelRegistry_lastScan"));
        const int before = int(server.requests().size());
        registry.verifyIfDue();
        // verifyIfDue returns while the scan is still under way; QTRY_VERIFY then runs the event
        // loop until the replies are in.
        QVERIFY(registry.isVerifying());
        QTRY_VERIFY(!registry.isVerifying());
        QCOMPARE(int(server.requests().size()) - before, 3);
        QCOMPARE(server.requests().last().method, QByteArray("GET"));
        QCOMPARE(server.requests().last().header("Authorization"), QByteArray("Bearer sk-open"));
        QCOMPARE(Settings::value("modelRegistry_missing").toStringList(), QStringList{"gpt-5.4"});
        // The stored result takes effect at once: gpt-5.4 is passed over for the next candidate.
        QCOMPARE(ModelRegistry::firstUsable(ModelRegistry::rewriteCandidates()), QStringLiteral("gpt-5.4-mini"));

        // Scanned 23 hours ago: not due. 25 hours ago: due, and a server error stops it, keeping the old set.
        Settings::setValue("modelRegistry_lastScan", Clock::shared().wallNow().addSecs(-23 * 3600));
        registry.verifyIfDue();
        QVERIFY(!registry.isVerifying());
        server.answer({500, "down"});
        Settings::setValue("modelRegistry_lastScan", Clock::shared().wallNow().addSecs(-25 * 3600));
        const int beforeFailing = int(server.requests().size());
        registry.verifyIfDue();
        QTRY_VERIFY(!registry.isVerifying());
        // One request where the full scan made three: the first server error ends it.
        QCOMPARE(int(server.requests().size()) - beforeFailing, 1);
        QCOMPARE(Settings::value("modelRegistry_missing").toStringList(), QStringList{"gpt-5.4"});
        // A failed scan still moves the time forward, from 25 hours ago to within the last minute,
        // so the next call won't try again straight away.
        QVERIFY(Settings::value("modelRegistry_lastScan").toDateTime() > Clock::shared().wallNow().addSecs(-60));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below it is required
// because a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(CloudServicesTest)
#include "test_cloud_services.moc"
