// System speech on PocketSphinx: speech made by flite comes back as words, the language checks
// and their messages, installing without a package service, and `susso transcribe` end to end.
#include "engines/SystemSpeechEngine.h"
#include "engines/TranscriptionSettings.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"

#include <QProcess>
#include <QtTest>

// Exercises the speech engine twice over: in this process through engine(), and as the finished
// program through runCli(). initTestCase() makes the recordings and the text file that the later
// slots read from `home`. The chosen language is a setting shared by all the slots, so a slot that
// changes it has to remove it and refresh the engine before it ends. `speech` is built on
// `*recognizer` and declared after it, so it is destroyed first.
class SystemSpeechTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    std::shared_ptr<PocketSphinxRecognizer> recognizer = std::make_shared<PocketSphinxRecognizer>();
    std::unique_ptr<SystemSpeechEngine> speech;
    SystemSpeechEngine& engine() { return *speech; }

    // Runs the program with data, config and settings of its own inside the test's home, so
    // neither the user's files nor this process's settings reach it. It blocks until the program
    // ends, two minutes at most, and the test object owns the process.
    QProcess* runCli(const QStringList& args) {
        auto* process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path("cli-data"));
        env.insert("XDG_CONFIG_HOME", home.path("cli-config"));
        env.insert("SUSSO_SETTINGS_FILE", home.path("cli-settings.ini"));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(SUSSO_BINARY), QStringList{"transcribe"} + args);
        process->waitForFinished(120000);
        return process;
    }

private slots:
    void initTestCase() {
        // engine() dereferences `speech`, so nothing may call it before this line.
        speech = std::make_unique<SystemSpeechEngine>(*recognizer);
        for (auto [name, text] : {std::pair{"one.wav", "The quick brown fox jumps over the lazy dog."},
                                  std::pair{"two.wav", "Please call me tomorrow morning."},
                                  std::pair{"three.wav", "I would like a cup of coffee."}})
            QVERIFY(AudioFixtures::speak(QString::fromLatin1(text), home.path(QString::fromLatin1(name))));
        QFile notes(home.path("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("shopping list: eggs, milk\n");
    }

    void englishIsInstalledAndAvailable() {
        Settings::remove(TranscriptionSettings::languageKey);
        QCOMPARE(SystemSpeechEngine::preferredLocale(), QStringLiteral("en"));
        // Any English asked for here, "en" or "en_GB", comes back as the one English there is,
        // "en-US"; a language without a model gives an empty optional.
        QCOMPARE(recognizer->supportedLocale("en"), std::optional<QString>("en-US"));
        QCOMPARE(recognizer->supportedLocale("en_GB"), std::optional<QString>("en-US"));
        QVERIFY(!recognizer->supportedLocale("de"));
        engine().refreshAvailability();
        QVERIFY(engine().isAvailable());
        QCOMPARE(engine().displayName(), QStringLiteral("System speech"));
    }

    void transcribesSpeech_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("words");
        // Words left out, here "the" and "jumps", may be misheard without failing the test.
        QTest::newRow("fox") << "one.wav" << QStringList{"quick", "brown", "fox", "over", "lazy", "dog"};
        QTest::newRow("call") << "two.wav" << QStringList{"please", "call", "me", "tomorrow", "morning"};
        QTest::newRow("coffee") << "three.wav" << QStringList{"would", "like", "cup", "coffee"};
    }

    void transcribesSpeech() {
        QFETCH(QString, file);
        QFETCH(QStringList, words);
        auto text = QCoro::waitFor(engine().transcribe(home.path(file), QStringLiteral("en")));
        // The message may be built even when the check passes, and error() must not be read from a
        // result that holds a value.
        QVERIFY2(text, qPrintable(text ? QString() : text.error().message));
        // Splitting makes the comparison one of whole words: "me" is not found inside "some".
        const QStringList heard = text->toLower().split(u' ', Qt::SkipEmptyParts);
        for (const QString& word : words) QVERIFY2(heard.contains(word), qPrintable(*text));
    }

    void unsupportedLanguage() {
        Settings::setValue(TranscriptionSettings::languageKey, "de");
        engine().refreshAvailability();
        QVERIFY(!engine().isAvailable());
        QVERIFY(!engine().localeSupported());
        auto text = QCoro::waitFor(engine().transcribe(home.path("one.wav"), QStringLiteral("de")));
        QCOMPARE(text.error().code, -302);
        QCOMPARE(text.error().message, QStringLiteral("System speech doesn't support the selected language on this computer."));
        // A code the recogniser has wins over the setting.
        QVERIFY(QCoro::waitFor(engine().transcribe(home.path("two.wav"), QStringLiteral("en"))));
        // The setting is still "de" here, and installing goes by it, so it has to end in an error
        // with no bar left.
        engine().installModel();
        QTRY_VERIFY(!engine().isInstalling());
        QCOMPARE(engine().lastError(), QStringLiteral("System speech doesn't support “de” on this computer."));
        QVERIFY(!engine().downloadProgress());
        // The next test installs with English, so the setting goes and availability is worked out
        // anew.
        Settings::remove(TranscriptionSettings::languageKey);
        engine().refreshAvailability();
    }

    void installingWhatIsThereFinishesAtOnce() {
        engine().installModel();
        // Read without waiting: with the model present the bar is full when installModel()
        // returns, and it clears a little later.
        QCOMPARE(engine().downloadProgress(), std::optional(1.0));
        QVERIFY(engine().isAvailable());
        QVERIFY(engine().lastError().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!engine().downloadProgress(), 5000);
    }

    void installingWithoutAPackageServiceNamesThePackage() {
        // A system bus can be named by the environment or sit at its usual socket, so both are
        // looked for.
        if (qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS") || QFileInfo::exists("/run/dbus/system_bus_socket"))
            QSKIP("a system bus is present; PackageKit may really install");
        // A recogniser pointed at a folder without models stands in for a computer lacking the
        // package, and leaves the shared one alone.
        PocketSphinxRecognizer withoutModels(home.path("no-models"));
        SystemSpeechEngine bare(withoutModels);
        bare.refreshAvailability();
        QVERIFY(!bare.isAvailable());
        bare.installModel();
        QTRY_VERIFY(!bare.isInstalling());
        QVERIFY2(bare.lastError().contains(QStringLiteral("“pocketsphinx-en-us”")), qPrintable(bare.lastError()));
    }

    void commandLine() {
        QProcess* ok = runCli({home.path("two.wav"), home.path("three.wav")});
        QCOMPARE(ok->exitCode(), 0);
        const QString out = QString::fromUtf8(ok->readAllStandardOutput());
        QVERIFY2(out.contains("tomorrow morning") && out.contains("coffee"), qPrintable(out));
        // One line for each of the two recordings, and nothing else on standard output.
        QCOMPARE(out.count(u'\n'), 2);

        QProcess* bad = runCli({"--engine", "apple-speech", home.path("notes.txt")});
        // Checked first because an exit code means something only if the process didn't crash.
        QCOMPARE(bad->exitStatus(), QProcess::NormalExit);
        QCOMPARE(bad->exitCode(), 1);
        QCOMPARE(QString::fromUtf8(bad->readAllStandardError()).trimmed(),
                 QStringLiteral("Couldn't read the audio file “notes.txt”: Format not recognised."));

        // The program's data folder is its own and holds no model, whatever this computer has
        // installed.
        QProcess* noModel = runCli({"--engine", "whisper-small", home.path("two.wav")});
        QCOMPARE(noModel->exitCode(), 1);
        QCOMPARE(QString::fromUtf8(noModel->readAllStandardError()).trimmed(),
                 QStringLiteral("Whisper small.en isn't downloaded yet. Settings → Transcription → Download."));

        // 2 stands for a command line that can't be used, an unknown engine or no file; 1, above,
        // for work that failed.
        QCOMPARE(runCli({"--engine", "nope", home.path("two.wav")})->exitCode(), 2);
        QCOMPARE(runCli({})->exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(SystemSpeechTest)
#include "test_system_speech.moc"
