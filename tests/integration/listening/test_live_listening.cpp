// The live listening session with the real PocketSphinx: flite speech fed through the shared
// microphone stream settles into the transcript while it plays, the take recorded from the same
// stream goes to the engine chosen in Settings at the stop, and that engine's words replace the
// live ones only when it answers some.
#include "core/Settings.h"
#include "engines/SystemRecognizer.h"
#include "engines/SystemSpeechEngine.h"
#include "history/HistoryEntry.h"
#include "listening/ListenMode.h"
#include "listening/MicrophoneListeningSession.h"
#include "text/Replacements.h"
#include "text/TextCleaner.h"
#include "text/WordPipeline.h"
#include "engines/SpeechScreen.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "support/WavSamples.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineGraph.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/MemorySecretStore.h"
#include "support/listening/ListeningStandIns.h"
#include "support/listening/ScriptedEngine.h"
#include "support/platform/FakeDesktop.h"

#include <condition_variable>
#include <mutex>
#include <QDir>
#include <QTemporaryFile>
#include <QtTest>

namespace {

using State = MicrophoneListeningSession::State;
using Kind = TranscriptionEngineKind;

QStringList words(const QString& text) {
    QString plain = text.toLower();
    plain.remove(u'.');
    return plain.split(u' ', Qt::SkipEmptyParts);
}
bool hasAll(const QString& text, const QStringList& wanted) {
    const QStringList heard = words(text);
    return std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) { return heard.contains(w); });
}

// The samples of a WAV file's bytes.
std::optional<std::vector<std::int16_t>> samplesOf(const QByteArray& wav) {
    QTemporaryFile file;
    if (!file.open() || file.write(wav) != wav.size()) return std::nullopt;
    file.close();
    const WavSamples read = WavSamples::read(file.fileName());
    if (!read.valid || read.sampleRate != 16000 || read.channels != 1) return std::nullopt;
    return read.samples;
}

// PocketSphinx whose live model takes as long to load as the test wants.
class SlowLoadingRecognizer : public platform::SpeechRecognizer {
public:
    explicit SlowLoadingRecognizer(std::shared_ptr<platform::SpeechRecognizer> real) : real_(std::move(real)) {}
    std::optional<QString> supportedLocale(const QString& tag) override { return real_->supportedLocale(tag); }
    std::optional<QString> packageFor(const QString& tag) override { return real_->packageFor(tag); }
    QCoro::Task<Result<void>> installPackage(QString package, std::function<void(double)> progress) override {
        return real_->installPackage(std::move(package), std::move(progress));
    }
    Result<QString> recognize(const QString& locale, const std::vector<short>& samples) override {
        return real_->recognize(locale, samples);
    }
    Result<std::unique_ptr<platform::LiveRecognition>> startLive(const QString& locale) override {
        std::unique_lock lock(mutex_);
        loaded_.wait(lock, [this] { return released_; });
        return real_->startLive(locale);
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        loaded_.notify_all();
    }

private:
    std::shared_ptr<platform::SpeechRecognizer> real_;
    std::mutex mutex_;
    std::condition_variable loaded_;
    bool released_ = false;
};

}  // namespace

Q_DECLARE_METATYPE(Kind)

class LiveListeningTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    QTemporaryDir files;
    FakeDesktop fakes;
    FakeMicrophone* mic = fakes.microphone;
    std::shared_ptr<platform::SpeechRecognizer> pocketSphinx = std::make_shared<PocketSphinxRecognizer>();
    std::vector<std::int16_t> fox, coffee, commands;

    std::unique_ptr<EngineGraph> graph;  // the app's engines, made once the first recogniser is in place
    std::unique_ptr<ScriptedEngine> chosen;     // the engine chosen in Settings
    std::unique_ptr<ScriptedEngine> listening;  // the engine for chunks, should live fall back
    std::unique_ptr<StandInListeningEngines> engines;
    StandInMicrophone microphone;
    KeyNotifier keySaves;
    APIKeys keys{std::make_shared<MemorySecretStore>(), keySaves};
    TextCleaner tidy{keys};
    WordPipeline words{tidy};
    SpeechScreen everything{SpeechScreen::Mode::everything};
    std::unique_ptr<MicrophoneListeningSession> session;
    QList<HistoryEntry> saved;
    std::vector<std::int16_t> fed;
    bool forceLive = false;
    std::shared_ptr<SlowLoadingRecognizer> slow;

    SystemSpeechEngine* speech() { return graph ? graph->engines.systemSpeech() : nullptr; }

    // A live take's capture file, while there is one.
    QString capturePath() const {
        const QStringList found = QDir(files.path()).entryList({QStringLiteral("susso-live-*.wav")}, QDir::Files);
        return found.isEmpty() ? files.filePath(QStringLiteral("no-capture")) : files.filePath(found.first());
    }

    // The session made afresh over the engines of the moment; the test's engines hear the chunks
    // and the second pass, and the live mode can be forced on where it can't run.
    void makeSession() {
        session.reset();
        engines = std::make_unique<StandInListeningEngines>(graph->selection);
        engines->chunks = [this] { return static_cast<TranscriptionEngine*>(listening.get()); };
        engines->chosenOne = [this] { return static_cast<TranscriptionEngine*>(chosen.get()); };
        engines->forcedMode = [this] { return forceLive ? std::optional(ListenMode::live) : std::nullopt; };
        session = std::make_unique<MicrophoneListeningSession>(fakes.desktop, *engines, microphone, everything, words, files.path());
        connect(session.get(), &MicrophoneListeningSession::readyForHistory, this,
                [this](const HistoryEntry& entry) { saved << entry; });
    }

    // Plays samples into the microphone in 20 ms buffers, five times faster than real time,
    // letting the event loop run in between.
    void play(const std::vector<std::int16_t>& samples) {
        constexpr std::size_t buffer = 320;
        for (std::size_t at = 0; at < samples.size(); at += buffer) {
            const std::vector<std::int16_t> part(samples.begin() + at, samples.begin() + std::min(at + buffer, samples.size()));
            fed.insert(fed.end(), part.begin(), part.end());
            mic->feed(part);
            if ((at / buffer) % 5 == 4) QTest::qWait(20);
        }
    }
    void pause(double seconds) { play(std::vector<std::int16_t>(std::size_t(seconds * 16000), 0)); }

    // The desktop's recogniser, for the listen modes and the session: a session listens with the
    // recogniser it was made with, so one made before is made again.
    void useRecognizer(std::shared_ptr<platform::SpeechRecognizer> recognizer) {
        fakes.desktop.recognizer = recognizer;
        SystemRecognizer::bind(recognizer);
        // The engines and a session hear with the recogniser they were made with: both are made again.
        const bool hadSession = session != nullptr;
        session.reset();
        graph = std::make_unique<EngineGraph>(recognizer.get());
        if (speech()) speech()->refreshAvailability();
        if (hadSession) makeSession();
    }

    // Waits for a condition, running the event loop; answers whether it came true.
    template <class Condition>
    static bool waitFor(Condition condition, int timeoutMs = 10000) {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    // Starts a session and waits until it records, live or not.
    bool startSession() {
        session->toggle();
        return waitFor([this] { return session->state() != State::idle; }) && session->state() == State::recording;
    }

    // Stops and waits for the session to finish, second pass and all.
    bool stopAndFinish() {
        session->toggle();
        return waitFor([this] { return session->state() == State::idle; });
    }

private slots:
    void initTestCase() {
        for (auto [samples, text] : {std::pair{&fox, "The quick brown fox jumps over the lazy dog."},
                                     std::pair{&coffee, "I would like a cup of coffee."},
                                     std::pair{&commands, "hello period new line see you soon"}}) {
            const QString path = home.path(QString::fromLatin1(text).left(8) + ".wav");
            QVERIFY(AudioFixtures::speak(QString::fromLatin1(text), path));
            *samples = WavSamples::read(path).samples;
            QVERIFY(samples->size() > 16000);
        }
    }
    void init() {
        useRecognizer(pocketSphinx);
        Settings::setValue("listenMode", "live");
        chosen = std::make_unique<ScriptedEngine>(Kind::whisperLocal);
        listening = std::make_unique<ScriptedEngine>(Kind::whisperLocal);
        makeSession();
        saved.clear();
        fed.clear();
        forceLive = false;
        mic->setFailsToStart(false);
        QDir(files.path()).removeRecursively();
        QDir().mkpath(files.path());
    }
    void cleanup() {
        if (slow) slow->release();
        session.reset();
        slow.reset();
    }

    // Live runs exactly where System speech has the user's language.
    void liveRunsWhereSystemSpeechHasTheLanguage() {
        QCOMPARE(ListenModes::liveSupport(speech()), ListenModes::LiveSupport::ready);
        QCOMPARE(ListenModes::effective(speech()), ListenMode::live);
        useRecognizer(std::make_shared<FakeSpeechRecognizer>());
        QCOMPARE(ListenModes::liveSupport(speech()), ListenModes::LiveSupport::noLanguageFiles);
        QCOMPARE(ListenModes::effective(speech()), ListenMode::every10);
        useRecognizer(nullptr);
        QCOMPARE(ListenModes::liveSupport(speech()), ListenModes::LiveSupport::noRecogniser);
        QCOMPARE(ListenModes::effective(speech()), ListenMode::every10);
        QCOMPARE(ListenModes::liveNote(speech()), QStringLiteral("Live needs System speech. On this computer: every 10 seconds."));
    }

    // Words settle while the speech plays, with no volatile words left beside a final result;
    // at the stop the take, recorded from the same stream, goes to the chosen engine, whose
    // words replace the live ones. One history entry, and the capture file is gone.
    void wordsSettleWhileSpeakingAndTheSecondPassReplacesThem() {
        bool volatileSeen = false;
        bool volatileBesideNewSettled = false;
        double loudest = 0;
        QString lastSettled;
        connect(session.get(), &MicrophoneListeningSession::transcriptChanged, this, [&] {
            if (!session->volatileText().isEmpty()) volatileSeen = true;
            if (session->liveTranscript() != lastSettled && !session->volatileText().isEmpty()) volatileBesideNewSettled = true;
            lastSettled = session->liveTranscript();
        });
        connect(session.get(), &MicrophoneListeningSession::currentAudioLevelChanged, this,
                [&] { loudest = std::max(loudest, session->currentAudioLevel()); });

        QVERIFY(startSession());
        QVERIFY(session->isLive());
        QCOMPARE(session->lastEngineUsed(), std::optional(Kind::systemSpeech));
        play(fox);
        pause(1.5);
        QTRY_VERIFY2_WITH_TIMEOUT(hasAll(session->liveTranscript(), {"quick", "brown", "fox", "lazy", "dog"}),
                                  qPrintable(session->liveTranscript()), 10000);
        QCOMPARE(session->state(), State::recording);  // before the stop
        QVERIFY(session->volatileText().isEmpty());
        QVERIFY(volatileSeen);
        QVERIFY(!volatileBesideNewSettled);
        QVERIFY(loudest > 0.2);
        QVERIFY(chosen->calls.isEmpty());

        play(coffee);  // the stop ends this utterance
        session->toggle();
        QVERIFY(!session->isLive());
        QCOMPARE(session->state(), State::transcribing);
        QTRY_COMPARE_WITH_TIMEOUT(chosen->calls.size(), 1, 10000);
        // Meanwhile the live words are the transcript, the last utterance settled too.
        QVERIFY2(hasAll(session->lastTranscript(), {"fox", "cup", "coffee"}), qPrintable(session->lastTranscript()));
        QCOMPARE(session->liveTranscript(), session->lastTranscript());
        QVERIFY(session->volatileText().isEmpty());
        // The capture file holds the take exactly as the stream delivered it.
        const auto take = samplesOf(chosen->calls[0].file);
        QVERIFY(take.has_value());
        QCOMPARE(take->size(), fed.size());
        QVERIFY(*take == fed);
        QCOMPARE(chosen->calls[0].language, QStringLiteral("en"));

        chosen->answer(0, QStringLiteral("  The quick brown fox. I'd like a coffee.\n"));
        QTRY_COMPARE(session->state(), State::idle);
        QCOMPARE(session->liveTranscript(), QStringLiteral("The quick brown fox. I'd like a coffee."));
        QCOMPARE(session->lastTranscript(), session->liveTranscript());
        QCOMPARE(session->lastEngineUsed(), std::optional(Kind::whisperLocal));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, session->lastTranscript());
        QCOMPARE(saved[0].engine, std::optional<QString>("whisper-local"));
        QCOMPARE(saved[0].source, HistoryEntry::Source::listen);
        QVERIFY(!QFile::exists(capturePath()));
        QTRY_COMPARE(session->currentAudioLevel(), 0.0);
        QVERIFY(!mic->isRunning());
    }

    // The live words go through the user's replacements and spoken punctuation as they settle;
    // the full stop at the end comes with the stop.
    void theLiveWordsAreTheUsersWords() {
        Settings::setValue(QString::fromLatin1(Replacements::settingsKey),
                           Replacements::serialise({{"see you soon", "see you soon, Susso"}}));
        chosen = std::make_unique<ScriptedEngine>(Kind::systemSpeech);
        QVERIFY(startSession());
        QVERIFY(session->isLive());
        play(commands);
        pause(1.5);
        QTRY_COMPARE_WITH_TIMEOUT(session->liveTranscript(), QStringLiteral("Hello.\nSee you soon, Susso"), 10000);
        QVERIFY(stopAndFinish());
        QCOMPARE(session->lastTranscript(), QStringLiteral("Hello.\nSee you soon, Susso."));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, session->lastTranscript());
        Settings::remove(QString::fromLatin1(Replacements::settingsKey));
    }

    // What is said while the recogniser's model loads is heard once it has loaded.
    void wordsSpokenWhileTheModelLoadsAreHeard() {
        chosen = std::make_unique<ScriptedEngine>(Kind::systemSpeech);
        slow = std::make_shared<SlowLoadingRecognizer>(pocketSphinx);
        useRecognizer(slow);
        session->toggle();
        QTRY_VERIFY(mic->isRunning());
        QCOMPARE(session->state(), State::idle);  // still loading
        play(fox);
        pause(1.5);
        slow->release();
        QTRY_COMPARE_WITH_TIMEOUT(session->state(), State::recording, 10000);
        QVERIFY(session->isLive());
        QTRY_VERIFY2_WITH_TIMEOUT(hasAll(session->liveTranscript(), {"quick", "brown", "fox", "lazy", "dog"}),
                                  qPrintable(session->liveTranscript()), 10000);
        QVERIFY(stopAndFinish());
    }

    // Whenever the second pass has nothing better, the live words are the session's text.
    void theLiveWordsStayWithoutABetterSecondPass_data() {
        QTest::addColumn<Kind>("chosenKind");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("answer");  // "!" fails
        QTest::addColumn<int>("calls");
        QTest::newRow("the engine fails") << Kind::whisperLocal << true << "!" << 1;
        QTest::newRow("it answers nothing") << Kind::whisperLocal << true << " \n " << 1;
        QTest::newRow("it is not available") << Kind::whisperCloud << false << "unused" << 0;
        QTest::newRow("System speech is the chosen engine") << Kind::systemSpeech << true << "unused" << 0;
    }
    void theLiveWordsStayWithoutABetterSecondPass() {
        QFETCH(Kind, chosenKind);
        QFETCH(bool, available);
        QFETCH(QString, answer);
        QFETCH(int, calls);
        chosen = std::make_unique<ScriptedEngine>(chosenKind);
        chosen->available = available;
        chosen->reply = [answer](int) {
            return answer == u"!" ? ScriptedEngine::failure(QStringLiteral("The server said no.")) : Result<QString>(answer);
        };
        if (answer == u"!")
            QTest::ignoreMessage(QtInfoMsg, "live second pass failed, keeping the live words: The server said no.");

        QVERIFY(startSession());
        QVERIFY(session->isLive());
        // With System speech chosen nothing is recorded for a second pass.
        QCOMPARE(QFile::exists(capturePath()), chosenKind != Kind::systemSpeech);
        play(coffee);
        QVERIFY(stopAndFinish());
        QCOMPARE(chosen->calls.size(), calls);
        QVERIFY2(hasAll(session->lastTranscript(), {"like", "cup", "coffee"}), qPrintable(session->lastTranscript()));
        QCOMPARE(session->liveTranscript(), session->lastTranscript());
        QCOMPARE(session->lastEngineUsed(), std::optional(Kind::systemSpeech));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, session->lastTranscript());
        QCOMPARE(saved[0].engine, std::optional<QString>("apple-speech"));
        QCOMPARE(QDir(files.path()).entryList(QDir::Files), QStringList());
    }

    // Live that can't start records in chunks instead; with no microphone either, the session
    // says so.
    void liveThatCannotStartRecordsInChunks_data() {
        QTest::addColumn<bool>("micFails");
        QTest::newRow("the language has no model") << false;
        QTest::newRow("and the microphone fails too") << true;
    }
    void liveThatCannotStartRecordsInChunks() {
        QFETCH(bool, micFails);
        useRecognizer(std::make_shared<FakeSpeechRecognizer>());
        forceLive = true;
        mic->setFailsToStart(micFails);
        QTest::ignoreMessage(QtInfoMsg, "live listening unavailable, using chunks: System speech doesn't support the selected "
                                        "language on this computer.");
        session->toggle();
        QTRY_VERIFY(session->state() != State::idle);
        QVERIFY(!session->isLive());
        if (micFails) {
            QCOMPARE(session->state(), State::error);
            QCOMPARE(session->errorText(), QStringLiteral("The microphone could not start."));
            QVERIFY(!QFile::exists(capturePath()));
            return;
        }
        QCOMPARE(session->state(), State::recording);
        mic->feedTone(0.5);
        session->toggle();
        QCOMPARE(listening->calls.size(), 1);
        QCOMPARE(listening->calls[0].file.size(), 44 + 16000);
        QVERIFY(!QFile::exists(capturePath()));  // the failed live start left no capture file
    }
};

QTEST_GUILESS_MAIN(LiveListeningTest)
#include "test_live_listening.moc"
