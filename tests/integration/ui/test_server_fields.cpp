// The settings' fields of the user's own servers, against a stand-in on loopback: the model list
// the server offers, the question before plain http leaves the user's network, the key tied to
// its address, and the rewrite row and tidy switch following where the rewrite's model is.
#include "core/Settings.h"
#include "engines/ServerSettings.h"
#include "services/Autostart.h"
#include "services/KeyState.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"
#include "support/engines/MemoryKeys.h"
#include "text/ChatRoute.h"
#include "ui/settings/ServerFields.h"
#include "ui/settings/SettingsController.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
struct NoLogin : Autostart {
    bool isEnabled() const override { return false; }
    Result<void> setEnabled(bool) override { return {}; }
};
}  // namespace

class ServerFieldsTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    MemoryKeys memory;
    LoopbackHttpServer server;

private slots:
    void init() {
        for (const char* key : {ChatRoute::providerKey, "rewriteBaseURL", "rewriteModel", "rewriteApiKeyHost",
                                "rewriteAllowedInClear", "cleanupEnabled"})
            Settings::remove(QString::fromLatin1(key));
        memory.keys.save(APIKeys::rewriteServer, QString());
    }

    void theRewriteFollowsItsServer() {
        KeyState keyState(memory.keys, memory.saves);
        NoLogin login;
        SettingsController settings({"1.0", "", {}}, login, keyState, memory.keys, nullptr);
        ServerFields fields(ServerFields::Role::rewrite, ServerSettings::rewrite(), memory.keys, nullptr);
        QObject::connect(&fields, &ServerFields::routeChanged, &settings, &SettingsController::showChatRouteMoved);
        settings.reload();
        QVERIFY(!settings.rewriteReady());
        QCOMPARE(settings.rewriteNote(), QStringLiteral("Needs your OpenAI key"));

        fields.setUseServer(true);
        QCOMPARE(Settings::stringValue(QString::fromLatin1(ChatRoute::providerKey)), QStringLiteral("server"));
        QCOMPARE(settings.rewriteNote(), QStringLiteral("Needs your server, in Rewrite"));
        QVERIFY(!settings.tidyEnabled());

        // A public address over plain http asks first, and nothing is sent until the yes.
        fields.apply(QStringLiteral("http://203.0.113.9:8080"), QStringLiteral("llama3.2"));
        QCOMPARE(fields.consentQuestion(),
                 QStringLiteral("Your selected text will travel unencrypted to 203.0.113.9:8080. Use it anyway?"));
        QVERIFY(!settings.rewriteReady());

        // On loopback it asks nothing, lists the server's models and says whether the chosen one is there.
        server.answer({200, "{\"data\":[{\"id\":\"llama3.2\"},{\"id\":\"qwen2.5\"}]}"});
        QSignalSpy listed(&fields, &ServerFields::modelsChanged);
        fields.apply(server.baseURL(), QStringLiteral("llama3.2"));
        QCOMPARE(fields.consentQuestion(), QString());
        QVERIFY(listed.wait(5000));
        QCOMPARE(fields.models(), (QStringList{"llama3.2", "qwen2.5"}));
        QTRY_COMPARE(fields.status(), QStringLiteral("Ready"));
        QVERIFY(settings.rewriteReady());
        QVERIFY(settings.tidyEnabled());
        QCOMPARE(settings.tidyCaption(), QStringLiteral("Punctuation and filler words, using your server."));

        fields.apply(server.baseURL(), QStringLiteral("mistral"));
        QTRY_COMPARE(fields.status(), QStringLiteral("The server has no model named mistral."));

        // The key is saved for this address, and sent with the next check.
        QVERIFY(fields.saveKey(QStringLiteral(" local-key ")));
        QVERIFY(fields.keySaved());
        QCOMPARE(memory.keys.value(APIKeys::rewriteServer), QStringLiteral("local-key"));
        QTRY_COMPARE(server.requests().last().header("Authorization"), QByteArray("Bearer local-key"));
    }
};

QTEST_MAIN(ServerFieldsTest)
#include "test_server_fields.moc"
