// The large on-device engine's lifecycle over a generated model of the large-v3 family
// (q5_0 weights, as the real download): loading on demand and ahead of time, the one shared
// load, unloading after idleness, reloading after a long run, deleting, and the launch pre-warm.
// Time is a clock that jumps, so half an hour passes in a moment.
#include "core/Settings.h"
#include "engines/AudioPCMDecoder.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "engines/TranscriptionEngineKind.h"
#include "engines/TranscriptionSettings.h"
#include "engines/WhisperCore.h"
#include "engines/WhisperModelCheck.h"
#include "services/SussoStorage.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/core/FakeClock.h"
#include "support/engines/WhisperModelWriter.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The pieces join into `expected` once the leading space is trimmed. Both generated models are
// written with this one answer, so the text alone can't tell which model ran; tests that care look
// at `isLoaded()` and the load count.
const QStringList answer{" Large", " model", " here", "."};
const QString expected = QStringLiteral("Large model here.");
}  // namespace

// Qt Test runs the slots in the order they are declared, and they share one engine, one core and
// one settings store. Several start from what the one before left: `residentByDefault` needs the
// model that the shared-load test loaded, and `deletingWhileLoadedOrLoading` needs the large model
// back in memory after the small one. Moving or skipping a slot can break those after it.
class LargeWhisperTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QString generated, englishOnly, shortSpeech, longSpeech;

    // Both on-device engines over one core, as the app has them; each made at its first use, in
    // this test's home, and kept for the whole program.
    WhisperCore whisper;
    // Declared after `whisper`, which both engines are built on: members are destroyed in reverse
    // order, so the engines go before the core.
    std::unique_ptr<LargeOnDeviceWhisperEngine> large;
    std::unique_ptr<SmallOnDeviceWhisperEngine> small;

    // The first call comes after `initTestCase` has installed the fake clock, so the engine never
    // starts on the real one.
    LargeOnDeviceWhisperEngine& engine() {
        if (!large) large = std::make_unique<LargeOnDeviceWhisperEngine>(whisper);
        return *large;
    }
    SmallOnDeviceWhisperEngine& smallEngine() {
        if (!small) small = std::make_unique<SmallOnDeviceWhisperEngine>(whisper);
        return *small;
    }
    WhisperCore& core() { return whisper; }
    // Worked out from the storage layout and not asked of the engine, so the checks on disk don't
    // rest on the engine's own answer.
    QString folder() const {
        return SussoStorage::subdirectory(QString::fromLatin1(SussoStorage::largeWhisperModelsFolder)) + u'/' +
               LargeOnDeviceWhisperEngine::variantFolder;
    }
    // Puts a model file where a finished download leaves it and records the folder.
    bool install(const QString& source) {
        // `deleteModel` removes this folder, so each install makes it again.
        QDir().mkpath(folder());
        const QString target = folder() + u'/' + LargeOnDeviceWhisperEngine::modelFilename;
        // `QFile::copy` refuses to overwrite, so an earlier test's model has to go first.
        QFile::remove(target);
        if (!QFile::copy(source, target)) return false;
        Settings::setValue(QString::fromLatin1(LargeOnDeviceWhisperEngine::folderKey), folder());
        // The file and the setting were changed behind the engine's back; this makes it look again
        // before it is asked.
        engine().refreshInstalled();
        return engine().isModelInstalled();
    }
    // Runs the event loop until the engine answers. A failure comes back as text starting with
    // "error: ", so one comparison covers both outcomes and a failed test prints the reason.
    QString transcribe(const QString& audio, const QString& language = QStringLiteral("en")) {
        auto text = QCoro::waitFor(engine().transcribe(audio, language));
        return text ? *text : QStringLiteral("error: ") + text.error().message;
    }
    // Drops whatever is loaded by deleting and installing again.
    bool freshInstall() {
        // Deleting is what empties memory; installing only puts the file back. The next
        // transcription therefore has to load, and the count of runs starts again from nothing.
        engine().deleteModel();
        return install(generated) && !engine().isLoaded();
    }

private slots:
    void initTestCase() {
        Clock::install(clock);
        generated = home.path("large-family-q5.bin");
        WhisperModelWriter::Dims dims = WhisperModelWriter::largeFamilyDims();
        dims.weights = GGML_TYPE_Q5_0;
        QVERIFY(WhisperModelWriter::write(generated, dims, answer));
        englishOnly = home.path("english-only.bin");
        // Default dimensions give a model outside the large-v3 family. It serves as the small
        // engine's model and as the wrong file for the large one.
        QVERIFY(WhisperModelWriter::write(englishOnly, {}, answer));
        shortSpeech = home.path("short.wav");
        QVERIFY(AudioFixtures::writeWav(shortSpeech, 16000, 1, AudioFixtures::tone(0.5, 16000, 1)));
        longSpeech = home.path("long.wav");
        // Twenty-five seconds, 400,000 samples, for the test that needs a transcription still
        // running while the clock jumps.
        QVERIFY(AudioFixtures::writeWav(longSpeech, 16000, 1, AudioFixtures::tone(25.0, 16000, 1)));
    }
    // The clock was installed for the whole process, so it is taken out again when the tests end.
    void cleanupTestCase() { Clock::install(nullptr); }

    void languageCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("normalized");  // empty: detection
        QTest::newRow("en") << "en" << "en";
        QTest::newRow("upper case") << "EN" << "en";
        QTest::newRow("with a region") << "en-GB" << "en";
        QTest::newRow("leading hyphen") << "-de-AT" << "de";
        QTest::newRow("auto") << "auto" << "";
        QTest::newRow("three letters") << "eng" << "";
        QTest::newRow("empty") << "" << "";
    }
    void languageCodes() {
        QFETCH(QString, code);
        QFETCH(QString, normalized);
        // No language and an empty string compare equal here, which lets the table write detection
        // as "". "eng" must end there too, not be cut down to "en".
        QCOMPARE(LargeOnDeviceWhisperEngine::normalizedLang(code).value_or(QString()), normalized);
    }

    void theWarmUpIsHalfASecondOfQuietTone() {
        const std::vector<float> samples = WhisperCore::warmUpSamples();
        // Half a second at 16,000 samples a second.
        QCOMPARE(samples.size(), std::size_t(8000));
        // 16-bit samples as the decoder reads them: sin(2π·220·i/16000)·600, cut toward zero.
        auto sample = [&](int i) { return samples[std::size_t(i)] * 32768.0f; };
        // Multiplying by 32768 undoes the scaling to floats and gives whole numbers back. The two
        // samples below tell cutting from rounding, which would give 52 and −85.
        QCOMPARE(sample(0), 0.0f);
        QCOMPARE(sample(1), 51.0f);   // 51.8
        QCOMPARE(sample(38), -84.0f);  // −84.5
    }

    void theModelCheckKnowsTheFamily() {
        auto shape = WhisperModelCheck::inspect(generated);
        QVERIFY2(shape, qPrintable(shape ? QString() : shape.error().message));
        QVERIFY(shape->isLargeV3Family());
        QVERIFY(shape->isMultilingual());
        // ggml stores the quantization version in the same number, as version × 1000 + type: 2008
        // is version 2 of type 8. The remainder leaves the type alone.
        QCOMPARE(shape->ftype % GGML_QNT_VERSION_FACTOR, int(GGML_FTYPE_MOSTLY_Q5_0));
        auto small = WhisperModelCheck::inspect(englishOnly);
        QVERIFY(small && !small->isLargeV3Family());
    }

    // Has to run before any test installs a model. Prewarming without one is silent, while a
    // transcription says what to do.
    void withoutTheModelNothingLoads() {
        QVERIFY(!engine().isModelInstalled());
        QVERIFY(!engine().isAvailable());
        engine().prewarm();
        QVERIFY(!engine().isLoading());
        const QString said = transcribe(shortSpeech);
        QCOMPARE(said, QStringLiteral("error: Whisper large-v3-turbo isn't downloaded yet. Settings → Transcription → Download."));
    }

    void aFolderRemovedWhileClosedIsNotInstalled() {
        QVERIFY(install(generated));
        QDir(folder()).removeRecursively();
        // The folder setting was written by `install`, so a recorded path is not enough: the
        // engine must find the model on disk.
        engine().refreshInstalled();
        QVERIFY(!engine().isModelInstalled());
    }

    void prewarmAndATranscriptionShareOneLoad() {
        QVERIFY(install(generated));
        QSignalSpy warmed(&engine(), &LargeOnDeviceWhisperEngine::warmedUp);
        // The core counts loads over the whole program, so tests compare with the count at their
        // start.
        const int loadsBefore = core().completedLoads();
        engine().prewarm();
        QVERIFY(engine().isLoading());
        engine().prewarm();  // loading already: nothing more
        QCOMPARE(transcribe(shortSpeech), expected);
        QCOMPARE(core().completedLoads(), loadsBefore + 1);
        QTRY_COMPARE_WITH_TIMEOUT(warmed.count(), 1, 30000);
        QVERIFY(engine().isLoaded());
        // The warm-up has finished by now, yet only the transcription counts; otherwise warming up
        // would bring the reload after forty runs closer.
        QCOMPARE(core().runsSinceLoad(), 1);
        QCOMPARE(transcribe(shortSpeech, QStringLiteral("auto")), expected);  // detection answers English
        QCOMPARE(core().completedLoads(), loadsBefore + 1);
        QVERIFY(engine().lastError().isEmpty());
        QVERIFY(QDir(SussoStorage::recordingsDirectory()).entryList({"susso-warmup-*"}, QDir::Files).isEmpty());
    }

    void residentByDefault() {
        QVERIFY(engine().isLoaded());
        QVERIFY(!Settings::contains(QString::fromLatin1(LargeOnDeviceWhisperEngine::keepResidentKey)));
        // Three hours, six times the idle limit that applies when the model isn't kept resident.
        clock->advance(3 * 3600);
        QVERIFY(engine().isLoaded());
    }

    // Counted from the end of the first transcription, the unload is due at 1800 s. The second
    // starts at 1000 and is still running at 1801, so the model stays. Its end sets a new due
    // time, 1801 + 1800 = 3601: still loaded at 3600, gone at 3602. Had idleness been counted from
    // its start, the model would have gone at 2800.
    void notResidentUnloadsAfterIdleButNeverDuringATranscription() {
        Settings::setValue(QString::fromLatin1(LargeOnDeviceWhisperEngine::keepResidentKey), false);
        const int loads = core().completedLoads();
        QCOMPARE(transcribe(shortSpeech), expected);  // the unload is due 30 minutes from here
        clock->advance(1000);
        auto running = engine().transcribe(longSpeech, QStringLiteral("en"));
        // The call starts work at once, before anything waits on it, so the run is already active
        // when the clock moves.
        QCOMPARE(core().activeRuns(), 1);
        clock->advance(801);  // the unload falls due while the transcription runs
        QVERIFY(engine().isLoaded());
        QCOMPARE(QCoro::waitFor(std::move(running)).value_or(QString()), expected);
        clock->advance(1799);
        QVERIFY(engine().isLoaded());
        clock->advance(2);
        QVERIFY(!engine().isLoaded());
        // Unchanged, because the first transcription used the model an earlier test had left in
        // memory.
        QCOMPARE(core().completedLoads(), loads);
        QCOMPARE(transcribe(shortSpeech), expected);  // loads again
        QCOMPARE(core().completedLoads(), loads + 1);
        // Not resident: no reload however many transcriptions.
        Settings::remove(QString::fromLatin1(LargeOnDeviceWhisperEngine::keepResidentKey));
    }

    void reloadsAMinuteAfterTheFortiethTranscription() {
        QVERIFY(freshInstall());
        QCOMPARE(transcribe(shortSpeech), expected);
        const int loads = core().completedLoads();
        // The transcription above was the first, so 39 more make 40.
        for (int i = 1; i < 40; ++i) QCOMPARE(transcribe(shortSpeech), expected);
        QCOMPARE(core().runsSinceLoad(), 40);
        clock->advance(30);
        QCOMPARE(transcribe(shortSpeech), expected);  // the 41st pushes the reload back
        // The 41st ran at 30 s, which moves the reload from 60 s to 90 s. At 89 s the model must
        // still be there; at 91 s the reload has begun.
        clock->advance(59);
        QVERIFY(engine().isLoaded());
        QCOMPARE(core().completedLoads(), loads);
        clock->advance(2);
        QVERIFY(engine().isLoading());  // dropped and loading afresh in the background
        QTRY_VERIFY_WITH_TIMEOUT(engine().isLoaded(), 30000);
        QCOMPARE(core().completedLoads(), loads + 1);
        // A reload starts the count afresh, so the next one is another forty transcriptions away.
        QCOMPARE(core().runsSinceLoad(), 0);
        QCOMPARE(transcribe(shortSpeech), expected);
    }

    void theSmallModelTakesTheLargeOnesPlace() {
        QVERIFY(engine().isLoaded());
        auto& small = smallEngine();
        // `QFile::copy` doesn't create folders, and nothing has been installed for the small
        // engine before.
        QDir().mkpath(QFileInfo(small.modelPath()).absolutePath());
        QVERIFY(QFile::copy(englishOnly, small.modelPath()));
        small.refreshInstalled();
        const int loads = core().completedLoads();
        auto text = QCoro::waitFor(small.transcribe(shortSpeech, QStringLiteral("en")));
        QCOMPARE(text.value_or(QString()), expected);
        QVERIFY(small.isLoaded());
        QVERIFY(!engine().isLoaded());  // one model in memory
        QCOMPARE(transcribe(shortSpeech), expected);
        QVERIFY(engine().isLoaded() && !small.isLoaded());
        // One load for the small model and one to bring the large one back: each switch costs a
        // full load.
        QCOMPARE(core().completedLoads(), loads + 2);
        small.deleteModel();
        QVERIFY(engine().isLoaded());  // deleting the other model leaves this one alone
    }

    void deletingWhileLoadedOrLoading() {
        QVERIFY(engine().isLoaded());
        engine().deleteModel();
        QVERIFY(!engine().isLoaded());
        QVERIFY(!QFileInfo::exists(folder()));
        QVERIFY(QFileInfo::exists(QFileInfo(folder()).absolutePath()));  // the base folder stays
        QVERIFY(!Settings::contains(QString::fromLatin1(LargeOnDeviceWhisperEngine::folderKey)));
        QVERIFY(transcribe(shortSpeech).contains(QStringLiteral("isn't downloaded yet")));

        QVERIFY(install(generated));
        engine().prewarm();
        QVERIFY(engine().isLoading());
        // This joins the load that the prewarm began, so deleting has to end the waiting caller as
        // well as the load.
        auto waiting = engine().transcribe(shortSpeech, QStringLiteral("en"));
        engine().deleteModel();
        QVERIFY(!engine().isLoading());
        auto result = QCoro::waitFor(std::move(waiting));
        QVERIFY(!result);
        // The waiting transcription gets an error and is not left hanging.
        QCOMPARE(result.error().code, -201);
        QVERIFY(!engine().isLoaded());
        QVERIFY(engine().lastError().isEmpty());  // a cancelled load shows nothing
    }

    void aModelOfAnotherFamilyIsRefused() {
        // Installing succeeds, since the installed check accepts the file without looking at its
        // family. The refusal comes only when the model is loaded.
        QVERIFY(install(englishOnly));
        engine().prewarm();
        QTRY_VERIFY_WITH_TIMEOUT(!engine().isLoading(), 30000);
        QVERIFY(!engine().isLoaded());
        QVERIFY2(engine().lastError().startsWith(QStringLiteral("Model preload failed: The file at ")),
                 qPrintable(engine().lastError()));
        // The failed preload doesn't block later attempts: a transcription gives its own reason.
        QVERIFY(transcribe(shortSpeech).contains(QStringLiteral("isn't a Whisper large-v3 model")));
        engine().deleteModel();
    }

    // A launch prewarm needs the large engine chosen, the model kept resident and the file
    // installed. Each part of the test takes away one of these.
    void launchPrewarmWhenChosenAndResident() {
        QVERIFY(install(generated));
        TranscriptionSettings::setDefaultEngine(TranscriptionEngineKind::whisperLocal);
        engine().prewarmAtLaunchIfDefault();
        QVERIFY(!engine().isLoading());

        TranscriptionSettings::setDefaultEngine(TranscriptionEngineKind::whisperLarge);
        Settings::setValue(QString::fromLatin1(LargeOnDeviceWhisperEngine::keepResidentKey), false);
        engine().prewarmAtLaunchIfDefault();
        QVERIFY(!engine().isLoading());
        Settings::remove(QString::fromLatin1(LargeOnDeviceWhisperEngine::keepResidentKey));

        // Not installed at launch, installed within four seconds: the second ask loads it.
        engine().deleteModel();
        engine().prewarmAtLaunchIfDefault();
        QVERIFY(!engine().isLoading());
        QVERIFY(install(generated));
        // The first ask found no model. Moving the clock four seconds brings the second, which
        // finds the one just installed.
        clock->advance(4);
        QVERIFY(engine().isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(engine().isLoaded(), 30000);
    }
};

// The engine's waits and signals need an event loop; this main provides one without a display.
QTEST_GUILESS_MAIN(LargeWhisperTest)
#include "test_large_whisper.moc"
