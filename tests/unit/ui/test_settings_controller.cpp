// The settings window's state over fake keyring and settings: the key fields, launch at login,
// the tidy switch, the listen-mode choice with its note, and the language.
#include "core/Settings.h"
#include "engines/SystemRecognizer.h"
#include "engines/SystemSpeechEngine.h"
#include "services/APIKeys.h"
#include "services/Autostart.h"
#include "services/KeyState.h"
#include "services/KeyringStore.h"
#include "ui/settings/SettingsController.h"
#include "ui/settings/SettingsTexts.h"
#include "support/TempHome.h"
#include "support/platform/FakeDesktop.h"

#include <QFile>
#include <QTest>

namespace {

// Stands in for the system's autostart. With a refusal set, setEnabled fails before touching
// enabled, so the state the controller shows can be compared with what the system really holds.
struct LoginStub : Autostart {
    bool enabled = false;
    std::optional<QString> refusal;
    bool isEnabled() const override { return enabled; }
    Result<void> setEnabled(bool on) override {
        if (refusal) return failure("Susso", 1, *refusal);
        enabled = on;
        return {};
    }
};

// Reads the raw file, not one setting, so a value stored under whatever name would turn up. A file
// that can't be opened reads as empty.
QString settingsText() {
    QFile file(Settings::filePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class SettingsControllerTest : public QObject {
    Q_OBJECT
    TempHome home;
    std::unique_ptr<FakeDesktop> fakes;
    LoginStub login;
    bool bot = true;
    // Shared by APIKeys and KeyState, which are both built on it in init(). It is declared before
    // them so that it is destroyed after them.
    KeyNotifier keySaves;
    std::unique_ptr<APIKeys> apiKeys;
    std::unique_ptr<KeyState> keys;
    std::unique_ptr<SystemSpeechEngine> speech;

    // Looks straight into the fake keyring, past APIKeys. An account with no entry gives an empty
    // string, which is how a removed key is recognised.
    QString stored(APIKeys::Kind kind) {
        return fakes->secrets->items.value(KeyringStore::service + "/" + APIKeys::account(kind));
    }

private slots:
    // Qt Test calls this before each test function. The settings file stays in the shared home
    // between tests, so the three settings they write are removed here, and the fakes, the key
    // objects and the login stub start afresh.
    void init() {
        fakes = std::make_unique<FakeDesktop>();
        SystemRecognizer::bind(fakes->desktop.recognizer);
        apiKeys = std::make_unique<APIKeys>(fakes->desktop.secrets, keySaves);
        keys = std::make_unique<KeyState>(*apiKeys, keySaves);
        keys->refresh();
        speech = std::make_unique<SystemSpeechEngine>(*fakes->desktop.recognizer);
        login = LoginStub();
        bot = true;
        for (const char* key : {"listenMode", "transcribeLanguage", "cleanupEnabled"}) Settings::remove(key);
    }

    void keysGoToTheKeyringTrimmedAndNeverToTheSettings() {
        SettingsController settings({"1.2.0", "", {}}, login, *keys, *apiKeys, speech.get());
        // The choice comes out as a signal, and the lambda stands in for the rest of the app by
        // recording it in bot.
        QObject::connect(&settings, &SettingsController::botVisibilityChosen, [this](bool visible) { bot = visible; });
        settings.reload();
        QVERIFY(!settings.openAISaved());

        // Only spaces: nothing is saved and the field keeps its text.
        QVERIFY(!SettingsController::canSave("   "));
        // canSave is what a caller can ask beforehand; saveKey checks for itself as well, so a
        // blank key is refused even if nobody asked.
        QVERIFY(!settings.saveKey(SettingsController::openAI, "   "));
        QVERIFY(fakes->secrets->items.isEmpty());

        QVERIFY(settings.saveKey(SettingsController::openAI, "  sk-proj-secret42 "));
        QCOMPARE(stored(APIKeys::openAI), QString("sk-proj-secret42"));
        // The saved flag may lag behind the write, so QTRY_VERIFY keeps processing events until it
        // turns true. The keyring itself, checked one line up, holds the key as soon as saveKey
        // returns.
        QTRY_VERIFY(settings.openAISaved());
        QVERIFY(!settings.elevenLabsSaved());
        QVERIFY(!settingsText().contains("secret42"));

        settings.removeKey(SettingsController::openAI);
        QTRY_VERIFY(!settings.openAISaved());
        QCOMPARE(stored(APIKeys::openAI), QString());
    }

    void aRefusingKeyringIsShownUntilASaveWorks() {
        SettingsController settings({"1.2.0", "", {}}, login, *keys, *apiKeys, speech.get());
        QObject::connect(&settings, &SettingsController::botVisibilityChosen, [this](bool visible) { bot = visible; });
        settings.reload();
        fakes->secrets->refuse = true;
        QVERIFY(!settings.saveKey(SettingsController::elevenLabs, "sk_el"));
        // Failure is tracked per key, so the other field stays clear. It is already set when
        // saveKey returns, and needs no waiting.
        QVERIFY(settings.elevenLabsFailed());
        QVERIFY(!settings.openAIFailed());
        QVERIFY(!settings.elevenLabsSaved());

        fakes->secrets->refuse = false;
        QVERIFY(settings.saveKey(SettingsController::elevenLabs, "sk_el"));
        QVERIFY(!settings.elevenLabsFailed());
        QTRY_VERIFY(settings.elevenLabsSaved());
    }

    void launchAtLoginShowsTheRealStateAndWhyItFailed() {
        SettingsController settings({"1.2.0", "", {}}, login, *keys, *apiKeys, speech.get());
        QObject::connect(&settings, &SettingsController::botVisibilityChosen, [this](bool visible) { bot = visible; });
        settings.reload();
        QVERIFY(!settings.launchAtLogin());

        login.refusal = "Could not create the folder /x/autostart.";
        settings.setLaunchAtLogin(true);
        QVERIFY(!settings.launchAtLogin());
        QCOMPARE(settings.loginError(), QString("The system said no: Could not create the folder /x/autostart."));

        login.refusal.reset();
        settings.setLaunchAtLogin(true);
        QVERIFY(settings.launchAtLogin());
        QVERIFY(login.enabled);
        QCOMPARE(settings.loginError(), QString());

        // Changed elsewhere: the window shows it when it opens again.
        login.enabled = false;
        // Set to false first so that the check at the end can pass just through the signal from
        // setBotVisible(true).
        bot = false;
        settings.showBotVisible(false);
        settings.reload();
        QVERIFY(!settings.launchAtLogin());
        QVERIFY(!settings.botVisible());
        settings.setBotVisible(true);
        QVERIFY(bot);
    }

    void tidyNeedsTheOpenAIKeyButCanAlwaysBeSwitchedOff() {
        SettingsController settings({"1.2.0", "", {}}, login, *keys, *apiKeys, speech.get());
        QObject::connect(&settings, &SettingsController::botVisibilityChosen, [this](bool visible) { bot = visible; });
        settings.reload();
        QVERIFY(!settings.tidyEnabled());
        settings.setTidy(true);
        // Without a key the request is dropped: tidy stays off even when the setter is called
        // while the switch is disabled.
        QVERIFY(!settings.tidy());

        QVERIFY(settings.saveKey(SettingsController::openAI, "sk-1"));
        QTRY_VERIFY(settings.tidyEnabled());
        settings.setTidy(true);
        QCOMPARE(Settings::optionalBool("cleanupEnabled"), std::optional(true));

        // The key goes while tidying is on: the switch stays usable until it is turned off.
        settings.removeKey(SettingsController::openAI);
        QTRY_VERIFY(!settings.openAISaved());
        // The switch is usable when the key is saved or tidying is on. Here the second half holds;
        // once setTidy(false) has run neither does, and the switch is disabled.
        QVERIFY(settings.tidyEnabled());
        settings.setTidy(false);
        QVERIFY(!settings.tidyEnabled());
        QCOMPARE(Settings::optionalBool("cleanupEnabled"), std::optional(false));
    }

    void listenModeAndLanguageReadAndWriteTheirSettings() {
        Settings::setValue("listenMode", "15");  // not one of ours: shown as live
        SettingsController settings({"1.2.0", "", {}}, login, *keys, *apiKeys, speech.get());
        QObject::connect(&settings, &SettingsController::botVisibilityChosen, [this](bool visible) { bot = visible; });
        settings.reload();
        QCOMPARE(settings.listenModeIndex(), 0);
        QCOMPARE(settings.listenModeLabels().first(), QString("As I speak"));
        QVERIFY(settings.listenNoteWarning());  // no speech model in the fakes

        // The setting holds a name, not the index: 4 is written as "stop". The speech model is
        // still missing, but this mode's note carries no warning about it.
        settings.setListenModeIndex(4);
        QCOMPARE(Settings::stringValue("listenMode"), QString("stop"));
        QCOMPARE(settings.listenNote(), QString("Nothing until you stop, then one clean pass."));
        QVERIFY(!settings.listenNoteWarning());

        // init() removed the setting, so a missing language shows as index 0. Choosing that index
        // later stores "en" explicitly.
        QCOMPARE(settings.languageIndex(), 0);
        settings.setLanguageIndex(1);
        QCOMPARE(Settings::stringValue("transcribeLanguage"), QString("auto"));
        settings.setLanguageIndex(0);
        QCOMPARE(Settings::stringValue("transcribeLanguage"), QString("en"));

        QCOMPARE(settings.versionText(), QString("Susso 1.2.0 (?)"));
    }

    void theLiveNoteSaysWhatLiveCanDo_data() {
        QTest::addColumn<bool>("recognizer");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("warning");
        const int whisper = int(TranscriptionEngineKind::whisperLocal), system = int(TranscriptionEngineKind::systemSpeech);
        // A missing recogniser decides first: both language flags are true here and make no
        // difference.
        QTest::newRow("no recogniser") << false << true << true << system
                                       << "Live needs System speech. On this computer: every 10 seconds." << true;
        QTest::newRow("language files missing")
            << true << true << false << whisper
            << "Live needs System speech — download its language files above. Until then: every 10 seconds." << true;
        // Unsupported and not installed lead to the same note, and the engine doesn't change it:
        // one row has Whisper, the other System speech.
        QTest::newRow("language not supported")
            << true << false << true << system
            << "Live needs System speech — download its language files above. Until then: every 10 seconds." << true;
        // Once live can run, the chosen engine picks the wording. Whisper makes its own pass over
        // the take at the stop, so the note names both engines.
        QTest::newRow("another engine finishes the take")
            << true << true << true << whisper
            << "System speech shows the words as you talk; Whisper small.en transcribes the take when you stop." << false;
        QTest::newRow("system speech throughout")
            << true << true << true << system << "Live, with System speech. The words settle as you talk." << false;
    }
    void theLiveNoteSaysWhatLiveCanDo() {
        QFETCH(bool, recognizer);
        QFETCH(bool, supported);
        QFETCH(bool, installed);
        QFETCH(int, engine);
        QFETCH(QString, note);
        QFETCH(bool, warning);
        // The initialiser goes by position, and three of its four fields are filled from bools, so
        // a swapped pair would still compile and just test the wrong case.
        const SettingsTexts::Note got =
            SettingsTexts::liveNote({recognizer, supported, installed, TranscriptionEngineKind(engine)});
        QCOMPARE(got.text, note);
        QCOMPARE(got.warning, warning);
    }
};

QTEST_GUILESS_MAIN(SettingsControllerTest)
#include "test_settings_controller.moc"
