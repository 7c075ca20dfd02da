// Where a server of the user's own may be reached: which addresses stay on the user's own
// network, and when a request may go at all (an address, a yes to plain http, a key kept to
// the host it was saved for).
#include "engines/OwnServerError.h"
#include "engines/ServerAddress.h"
#include "engines/ServerSettings.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/MemoryKeys.h"

#include <QtTest>

// Drives the address parser and the saved settings of one server through a table of typed
// addresses and one long walk of changes. The address tests use no saved state, while the walk
// saves an address, a consent or a key and then asks target() for either a destination or an error
// code. The server object is shared and its values stay stored between calls, so the walk starts
// with reset() and later steps build on earlier ones.
class ServerSettingsTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    // Declared before keys, which binds to a member of this object: members are initialised in the
    // order they are declared.
    MemoryKeys memory;
    APIKeys& keys = memory.keys;
    const ServerSettings& server = ServerSettings::transcription();

    // Clears the four stored values by name and saves an empty key, so no address, consent or key
    // from before can decide a result.
    void reset() {
        for (const char* key : {server.baseKey, server.modelKey, server.keyHostKey, server.allowedInClearKey})
            Settings::remove(QString::fromLatin1(key));
        keys.save(server.key, QString());
    }

private slots:
    void addresses_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("inClear");  // plain http that may leave the user's network
        QTest::addColumn<QString>("host");
        QTest::newRow("loopback") << "http://127.0.0.1:8080/" << true << false << "127.0.0.1:8080";
        QTest::newRow("localhost") << "http://localhost:11434" << true << false << "localhost:11434";
        QTest::newRow("home network") << "http://192.168.1.20:8080" << true << false << "192.168.1.20:8080";
        QTest::newRow("10/8") << "http://10.2.3.4" << true << false << "10.2.3.4";
        QTest::newRow("172.16/12, inside") << "http://172.31.255.1:9000" << true << false << "172.31.255.1:9000";
        // A /12 fixes the top four bits of the second number: 16 to 31 share 0001, so 172.31 is
        // inside, while 32 is 0010 0000 and outside.
        QTest::newRow("172.16/12, just outside") << "http://172.32.0.1:9000" << true << true << "172.32.0.1:9000";
        QTest::newRow("IPv6 unique local") << "http://[fd12::5]:8080" << true << false << "[fd12::5]:8080";
        QTest::newRow("IPv6 link-local") << "http://[fe80::1]:8080" << true << false << "[fe80::1]:8080";
        QTest::newRow("IPv4 link-local") << "http://169.254.10.1" << true << false << "169.254.10.1";
        QTest::newRow("public address") << "http://203.0.113.7:8080" << true << true << "203.0.113.7:8080";
        // A name says nothing about the address it resolves to, so even one ending in .lan counts
        // as leaving the network; localhost above is the exception.
        QTest::newRow("a name is not trusted") << "http://gpu-box.lan:8080" << true << true << "gpu-box.lan:8080";
        QTest::newRow("https anywhere") << "https://203.0.113.7" << true << false << "203.0.113.7";
        QTest::newRow("spaces and slashes") << "  http://10.0.0.2:8000//  " << true << false << "10.0.0.2:8000";
        // The host column stays empty for refused input and isn't compared, because the test
        // returns once parsing has failed as expected.
        QTest::newRow("no scheme") << "192.168.1.20:8080" << false << false << "";
        QTest::newRow("another scheme") << "ftp://10.0.0.2" << false << false << "";
        QTest::newRow("empty") << "" << false << false << "";
    }
    void addresses() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(bool, inClear);
        QFETCH(QString, host);
        const auto base = ServerAddress::parseBase(typed);
        QCOMPARE(base.has_value(), valid);
        if (!base) return;
        QCOMPARE(ServerAddress::travelsInClear(*base), inClear);
        QCOMPARE(ServerAddress::hostLabel(*base), host);
    }

    void endpointsTakeABaseWithOrWithoutV1() {
        // A base that already ends in /v1 mustn't get it twice, as in /v1/v1/models, and a
        // trailing slash mustn't double the separator.
        for (const char* typed : {"http://10.0.0.2:8000", "http://10.0.0.2:8000/v1", "http://10.0.0.2:8000/v1/"}) {
            const ServerSettings::Target target{*ServerAddress::parseBase(QString::fromLatin1(typed)), {}, {}};
            QCOMPARE(target.endpoint(QStringLiteral("/v1/models")), QUrl(QStringLiteral("http://10.0.0.2:8000/v1/models")));
        }
        const ServerSettings::Target behindProxy{*ServerAddress::parseBase(QStringLiteral("https://box/whisper")), {}, {}};
        QCOMPARE(behindProxy.endpoint(QStringLiteral("/v1/models")), QUrl(QStringLiteral("https://box/whisper/v1/models")));
    }

    // Whether a request may go, step by step as the user sets the server up.
    void requestsGoOnlyWhereAllowed() {
        reset();
        QCOMPARE(server.target(keys).error().code, int(OwnServerError::noAddressCode));

        server.store(QStringLiteral("http://203.0.113.7:8080"), QStringLiteral("large-v3"));
        QVERIFY(server.waitsForConsent());
        const Error unasked = server.target(keys).error();
        QCOMPARE(unasked.code, int(OwnServerError::notAllowedInClearCode));
        QVERIFY2(unasked.message.contains(u"203.0.113.7:8080"), qPrintable(unasked.message));
        server.allowInClear();
        QVERIFY(!server.waitsForConsent());
        QCOMPARE(server.target(keys)->model, QStringLiteral("large-v3"));

        // A yes is for one server: another port asks again.
        server.store(QStringLiteral("http://203.0.113.7:9090"), QString());
        QVERIFY(server.waitsForConsent());

        // A key goes only to the host it was saved for.
        server.store(QStringLiteral("http://192.168.1.20:8080"), QString());
        QVERIFY(server.saveKey(keys, QStringLiteral(" secret ")));
        QCOMPARE(server.target(keys)->key, QStringLiteral("secret"));
        // Both addresses are on a home network, so consent to plain http plays no part here and
        // only the changed host can stop the request.
        server.store(QStringLiteral("http://192.168.1.21:8080"), QString());
        const Error elsewhere = server.target(keys).error();
        QCOMPARE(elsewhere.code, int(OwnServerError::keyForAnotherHostCode));
        QCOMPARE(elsewhere.message,
                 QStringLiteral("Your server key was saved for 192.168.1.20:8080. Save it again to send it to 192.168.1.21:8080."));
        QVERIFY(!elsewhere.message.contains(u"secret"));

        // Removing the key frees the server again, with no key sent.
        QVERIFY(server.saveKey(keys, QString()));
        QCOMPARE(server.target(keys)->key, QString());
    }
};

QTEST_GUILESS_MAIN(ServerSettingsTest)
#include "test_server_settings.moc"
