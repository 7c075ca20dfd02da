/*
 * Saves API keys to a fake keyring and reads them back, checking what is cached, what is announced
 * and what a refusal does. A save goes through APIKeys to the keyring and is announced by the
 * shared KeyNotifier; KeyState listens and updates its flags. The fake counts its reads, which is
 * how the tests tell an answer from memory from a new query. KeyState can follow a little later,
 * so its flags are awaited with the event loop running.
 */
#include "services/APIKeys.h"
#include "services/KeyState.h"
#include "services/KeyringStore.h"
#include "support/platform/FakeDesktop.h"

#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

class KeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeDesktop> fakes;
    // Shared by all tests, while init() replaces the rest. Being declared before apiKeys, it is
    // destroyed after it.
    KeyNotifier keySaves;
    std::unique_ptr<APIKeys> apiKeys;

    // Looks straight into the fake, past the cache of APIKeys, without adding to its read count. A
    // missing key gives an empty string.
    QString stored(APIKeys::Kind kind) {
        return fakes->secrets->items.value(KeyringStore::service + "/" + APIKeys::account(kind));
    }

private slots:
    // Runs before each test, so each starts with an empty keyring, no remembered keys and a read
    // count of zero.
    void init() {
        fakes = std::make_unique<FakeDesktop>();
        apiKeys = std::make_unique<APIKeys>(fakes->desktop.secrets, keySaves);
    }

    void savedKeysAreTrimmedAndEmptyTextRemovesThem() {
        QVERIFY(apiKeys->save(APIKeys::openAI, "  sk-live key\n"));
        QCOMPARE(stored(APIKeys::openAI), QString("sk-live key"));
        QCOMPARE(apiKeys->value(APIKeys::openAI), QString("sk-live key"));

        QVERIFY(apiKeys->save(APIKeys::openAI, " \n\t"));
        // contains() is needed here, as stored() would give the same answer for a removed key and
        // one stored empty.
        QVERIFY(!fakes->secrets->items.contains(KeyringStore::service + "/openaiApiKey"));
        QCOMPARE(apiKeys->value(APIKeys::openAI), QString());

        // Removing a key that was never there counts as done.
        QVERIFY(apiKeys->save(APIKeys::elevenLabs, ""));
        QCOMPARE(APIKeys::account(APIKeys::elevenLabs), QString("elevenLabsApiKey"));
    }

    void aMissingKeyCostsOneQueryUntilTheNextSave() {
        QCOMPARE(apiKeys->value(APIKeys::elevenLabs), QString());
        QCOMPARE(apiKeys->value(APIKeys::elevenLabs), QString());
        // The first read found nothing, and that answer was remembered too. The save then drops
        // it, so one more read makes two.
        QCOMPARE(fakes->secrets->reads.load(), 1);
        QVERIFY(apiKeys->save(APIKeys::elevenLabs, "el-1"));
        QCOMPARE(apiKeys->value(APIKeys::elevenLabs), QString("el-1"));
        QCOMPARE(fakes->secrets->reads.load(), 2);
    }

    // Eight reads start with nothing cached; those that arrive during the first query must wait
    // for its answer instead of asking again.
    void concurrentFirstReadsMakeOneQuery() {
        fakes->secrets->items.insert(KeyringStore::service + "/openaiApiKey", "sk-1");
        QList<QFuture<QString>> reads;
        for (int i = 0; i < 8; ++i) reads << QtConcurrent::run([this] { return apiKeys->value(APIKeys::openAI); });
        for (auto& r : reads) QCOMPARE(r.result(), QString("sk-1"));
        QCOMPARE(fakes->secrets->reads.load(), 1);
    }

    void aRefusingKeyringFailsTheSaveAndReadsEmpty() {
        fakes->secrets->items.insert(KeyringStore::service + "/openaiApiKey", "sk-old");
        fakes->secrets->refuse = true;
        QSignalSpy changed(&keySaves, &KeyNotifier::sussoKeysChanged);
        QVERIFY(!apiKeys->save(APIKeys::openAI, "sk-new"));
        QCOMPARE(changed.count(), 1);  // announced anyway, and the cache forgets
        QCOMPARE(apiKeys->value(APIKeys::openAI), QString());

        // Once the keyring answers again, the key is there: a refusal is not remembered.
        fakes->secrets->refuse = false;
        QCOMPARE(apiKeys->value(APIKeys::openAI), QString("sk-old"));
    }

    void everySaveAnnouncesOnceAndKeyStateFollows() {
        KeyState state(*apiKeys, keySaves);
        // Done before the spies exist, so the first look at the keys is not counted as a change.
        state.refresh();
        QSignalSpy changed(&keySaves, &KeyNotifier::sussoKeysChanged);
        QSignalSpy openAIFlag(&state, &KeyState::openAISetChanged);
        QSignalSpy elevenFlag(&state, &KeyState::elevenLabsSetChanged);

        QVERIFY(apiKeys->save(APIKeys::openAI, "sk-1"));
        QVERIFY(apiKeys->save(APIKeys::openAI, "sk-2"));
        QCOMPARE(changed.count(), 2);
        QTRY_VERIFY(state.openAISet());
        QCOMPARE(openAIFlag.count(), 1);  // set once; the second save changes no flag
        QCOMPARE(elevenFlag.count(), 0);

        // Removal is a save as well, and it turns the flag off: the second change after the one
        // that set it.
        QVERIFY(apiKeys->save(APIKeys::openAI, ""));
        QTRY_VERIFY(!state.openAISet());
        QCOMPARE(openAIFlag.count(), 2);
    }

    void keyStateFollowsSavesFromOtherThreads() {
        KeyState state(*apiKeys, keySaves);
        state.refresh();
        QVERIFY(!state.elevenLabsSet());
        // The save runs on a pool thread and has finished before the check; QTRY_VERIFY then runs
        // this thread's event loop, so a queued announcement can reach the state.
        QtConcurrent::run([this] { apiKeys->save(APIKeys::elevenLabs, "el-2"); }).waitForFinished();
        QTRY_VERIFY(state.elevenLabsSet());
    }
};

QTEST_GUILESS_MAIN(KeysTest)
#include "test_keys.moc"
