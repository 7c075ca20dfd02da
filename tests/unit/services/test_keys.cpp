#include "services/APIKey.h"
#include "services/KeyState.h"
#include "services/KeyringStore.h"
#include "support/platform/FakeDesktop.h"

#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

class KeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeDesktop> fakes;
    KeyNotifier keySaves;

    QString stored(APIKey::Kind kind) {
        return fakes->secrets->items.value(KeyringStore::service + "/" + APIKey::account(kind));
    }

private slots:
    void init() {
        fakes = std::make_unique<FakeDesktop>();
        KeyringStore::bind(fakes->desktop.secrets);
        APIKey::clearCache();
    }

    void savedKeysAreTrimmedAndEmptyTextRemovesThem() {
        QVERIFY(APIKey::save(APIKey::openAI, "  sk-live key\n", keySaves));
        QCOMPARE(stored(APIKey::openAI), QString("sk-live key"));
        QCOMPARE(APIKey::value(APIKey::openAI), QString("sk-live key"));

        QVERIFY(APIKey::save(APIKey::openAI, " \n\t", keySaves));
        QVERIFY(!fakes->secrets->items.contains(KeyringStore::service + "/openaiApiKey"));
        QCOMPARE(APIKey::value(APIKey::openAI), QString());

        // Removing a key that was never there counts as done.
        QVERIFY(APIKey::save(APIKey::elevenLabs, "", keySaves));
        QCOMPARE(APIKey::account(APIKey::elevenLabs), QString("elevenLabsApiKey"));
    }

    void aMissingKeyCostsOneQueryUntilTheNextSave() {
        QCOMPARE(APIKey::value(APIKey::elevenLabs), QString());
        QCOMPARE(APIKey::value(APIKey::elevenLabs), QString());
        QCOMPARE(fakes->secrets->reads.load(), 1);
        QVERIFY(APIKey::save(APIKey::elevenLabs, "el-1", keySaves));
        QCOMPARE(APIKey::value(APIKey::elevenLabs), QString("el-1"));
        QCOMPARE(fakes->secrets->reads.load(), 2);
    }

    void concurrentFirstReadsMakeOneQuery() {
        fakes->secrets->items.insert(KeyringStore::service + "/openaiApiKey", "sk-1");
        QList<QFuture<QString>> reads;
        for (int i = 0; i < 8; ++i) reads << QtConcurrent::run([] { return APIKey::value(APIKey::openAI); });
        for (auto& r : reads) QCOMPARE(r.result(), QString("sk-1"));
        QCOMPARE(fakes->secrets->reads.load(), 1);
    }

    void aRefusingKeyringFailsTheSaveAndReadsEmpty() {
        fakes->secrets->items.insert(KeyringStore::service + "/openaiApiKey", "sk-old");
        fakes->secrets->refuse = true;
        QSignalSpy changed(&keySaves, &KeyNotifier::sussoKeysChanged);
        QVERIFY(!APIKey::save(APIKey::openAI, "sk-new", keySaves));
        QCOMPARE(changed.count(), 1);  // announced anyway, and the cache forgets
        QCOMPARE(APIKey::value(APIKey::openAI), QString());

        // Once the keyring answers again, the key is there: a refusal is not remembered.
        fakes->secrets->refuse = false;
        QCOMPARE(APIKey::value(APIKey::openAI), QString("sk-old"));
    }

    void everySaveAnnouncesOnceAndKeyStateFollows() {
        KeyState state(keySaves);
        state.refresh();
        QSignalSpy changed(&keySaves, &KeyNotifier::sussoKeysChanged);
        QSignalSpy openAIFlag(&state, &KeyState::openAISetChanged);
        QSignalSpy elevenFlag(&state, &KeyState::elevenLabsSetChanged);

        QVERIFY(APIKey::save(APIKey::openAI, "sk-1", keySaves));
        QVERIFY(APIKey::save(APIKey::openAI, "sk-2", keySaves));
        QCOMPARE(changed.count(), 2);
        QTRY_VERIFY(state.openAISet());
        QCOMPARE(openAIFlag.count(), 1);  // set once; the second save changes no flag
        QCOMPARE(elevenFlag.count(), 0);

        QVERIFY(APIKey::save(APIKey::openAI, "", keySaves));
        QTRY_VERIFY(!state.openAISet());
        QCOMPARE(openAIFlag.count(), 2);
    }

    void keyStateFollowsSavesFromOtherThreads() {
        KeyState state(keySaves);
        state.refresh();
        QVERIFY(!state.elevenLabsSet());
        QtConcurrent::run([this] { APIKey::save(APIKey::elevenLabs, "el-2", keySaves); }).waitForFinished();
        QTRY_VERIFY(state.elevenLabsSet());
    }
};

QTEST_GUILESS_MAIN(KeysTest)
#include "test_keys.moc"
