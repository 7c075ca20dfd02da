// The chunked listening session over a fed microphone, a scripted engine and a stepped clock.
#include "core/Settings.h"
#include "history/HistoryEntry.h"
#include "listening/ListenMode.h"
#include "listening/MicrophoneListeningSession.h"
#include "text/TextCleaner.h"
#include "engines/SpeechScreen.h"
#include "text/Replacements.h"
#include "text/WordPipeline.h"
#include "support/TempHome.h"
#include "engines/AudioPCMDecoder.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineGraph.h"
#include "support/WavSamples.h"
#include "support/listening/ListeningStandIns.h"
#include "support/listening/ScriptedEngine.h"
#include "support/core/FakeClock.h"
#include "support/platform/FakeDesktop.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include <random>

namespace {

using State = MicrophoneListeningSession::State;

// 20 ms of a counting signal per step, so every sample of the stream is told apart.
struct Counter {
    std::int16_t next = 1;
    std::vector<std::int16_t> take(std::size_t count) {
        std::vector<std::int16_t> samples(count);
        for (auto& s : samples) {
            s = next;
            next = std::int16_t(next == 30000 ? 1 : next + 1);
        }
        return samples;
    }
};

// The samples of a WAV file's bytes.
std::optional<std::vector<std::int16_t>> samplesOf(const QByteArray& wav) {
    QTemporaryFile file;
    if (!file.open() || file.write(wav) != wav.size()) return std::nullopt;
    file.close();
    const WavSamples read = WavSamples::read(file.fileName());
    if (!read.valid || read.sampleRate != 16000 || read.channels != 1) return std::nullopt;
    return read.samples;
}

}  // namespace

class MicrophoneListeningSessionTest : public QObject {
    Q_OBJECT

    TempHome home;
    QTemporaryDir chunks;
    std::unique_ptr<FakeDesktop> fakes;
    FakeMicrophone* mic = nullptr;
    std::shared_ptr<FakeClock> clock;
    EngineGraph graph;  // the app's engines: no system recogniser here
    std::unique_ptr<ScriptedEngine> engine;
    std::unique_ptr<MicrophoneListeningSession> session;
    QList<HistoryEntry> saved;
    Counter counter;
    std::vector<std::int16_t> fed;
    StandInListeningEngines engines{graph.selection};
    StandInMicrophone microphone;
    TextCleaner tidy{graph.keys};
    // The stand-in audio is no speech: it reaches the engine unscreened.
    SpeechScreen everything{SpeechScreen::Mode::everything};
    WordPipeline words{tidy};

    // The test's engine hears every chunk; the mode and its cadence are the app's.
    void standIn() {
        engines.chunks = [this] { return static_cast<TranscriptionEngine*>(engine.get()); };
        microphone.delay = std::chrono::milliseconds(1);
    }

    // Moves time on while the microphone delivers the audio of that time.
    void talk(double seconds) {
        clock->advanceInSteps(seconds, 0.02, [this](double dt) {
            const auto samples = counter.take(std::size_t(dt * 16000 + 0.5));
            fed.insert(fed.end(), samples.begin(), samples.end());
            mic->feed(samples);
        });
    }

    // Moves time on while the microphone hears noise up to `amplitude`: talking, or the hush of
    // a pause. Noise, so that every stretch of the stream is told apart.
    std::mt19937 noise{7};
    void sound(double seconds, int amplitude) {
        clock->advanceInSteps(seconds, 0.02, [this, amplitude](double dt) {
            std::uniform_int_distribution<int> level(-amplitude, amplitude);
            std::vector<std::int16_t> samples(std::size_t(dt * 16000 + 0.5));
            for (auto& s : samples) s = std::int16_t(level(noise));
            fed.insert(fed.end(), samples.begin(), samples.end());
            mic->feed(samples);
        });
    }

    // Starts a session and waits for it to record.
    bool startSession() {
        session->toggle();
        return settles();
    }

    // Waits for a start under way to have asked for the microphone: it then records, or
    // shows that the microphone was refused.
    bool settles() {
        const bool answered = QTest::qWaitFor(
            [this] { return session->state() == State::recording || session->errorText() == MicrophoneListeningSession::micDenied(); }, 1000);
        return answered && session->state() == State::recording;
    }

private slots:
    void init() {
        Settings::remove("listenMode");
        fakes = std::make_unique<FakeDesktop>();
        mic = fakes->microphone;
        clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        engine = std::make_unique<ScriptedEngine>();
        standIn();
        session = std::make_unique<MicrophoneListeningSession>(fakes->desktop, engines, microphone, everything, words, chunks.path());
        connect(session.get(), &MicrophoneListeningSession::readyForHistory, this,
                [this](const HistoryEntry& entry) { saved << entry; });
        saved.clear();
        fed.clear();
        microphone.allowed = true;
        QDir(chunks.path()).removeRecursively();
        QDir().mkpath(chunks.path());
    }
    void cleanup() {
        session.reset();
        Clock::install(nullptr);
    }

    // How often chunks are cut in each mode: chunks sent after 26 s of talking.
    void cutsChunksAtTheModesCadence_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("sent");
        QTest::newRow("every 5 seconds") << "5" << 5;
        QTest::newRow("every 10 seconds") << "10" << 2;
        QTest::newRow("every 20 seconds") << "20" << 1;
        QTest::newRow("when I stop") << "stop" << 0;
        QTest::newRow("live, where it can't run") << "live" << 2;
        QTest::newRow("absent") << "" << 2;
        QTest::newRow("an unknown value") << "7" << 2;
    }
    void cutsChunksAtTheModesCadence() {
        QFETCH(QString, mode);
        QFETCH(int, sent);
        if (!mode.isEmpty()) Settings::setValue("listenMode", mode);
        engine->reply = [](int i) { return Result<QString>(QStringLiteral("part%1").arg(i + 1)); };
        QVERIFY(startSession());
        talk(26);
        QCOMPARE(engine->calls.size(), sent);
        QCOMPARE(session->state(), State::recording);
        session->toggle();
        QCOMPARE(engine->calls.size(), sent + 1);
        QCOMPARE(session->state(), State::idle);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].chunkCount, sent + 1);
    }

    // The chunks of a session hold the stream exactly: no sample lost or doubled at a cut,
    // including the cut made by the stop and one made early to copy.
    void theChunksTogetherAreTheWholeStream() {
        Settings::setValue("listenMode", "5");
        engine->reply = [](int) { return Result<QString>(QStringLiteral("x")); };
        QVERIFY(startSession());
        talk(7.31);
        auto flushed = session->flushNow();
        talk(6.03);
        QVERIFY(flushed.isReady());
        session->toggle();
        QCOMPARE(engine->calls.size(), 4);
        std::vector<std::int16_t> joined;
        for (const auto& call : engine->calls) {
            const auto samples = samplesOf(call.file);
            QVERIFY2(samples.has_value(), "each chunk is a readable WAV file");
            joined.insert(joined.end(), samples->begin(), samples->end());
        }
        QCOMPARE(joined.size(), fed.size());
        QVERIFY(joined == fed);
        // Each file is gone once its chunk was answered.
        QCOMPARE(QDir(chunks.path()).entryList(QDir::Files), QStringList());
    }

    // A chunk ends in the pause before its time, not in the words said across that time; the
    // chunks still hold the stream exactly, and over many chunks the cuts keep to the beat of
    // the interval. A cut made at once (to copy the text) is not moved to a pause.
    void cutsInThePauseBeforeEachChunksTime() {
        Settings::setValue("listenMode", "5");
        engine->reply = [](int) { return Result<QString>(QStringLiteral("x")); };
        QVERIFY(startSession());
        constexpr int talking = 8000, hush = 30, periods = 12;
        // Every 5 s: talking, a pause of 300 ms a second before the chunk's time, and talking on
        // across that time.
        for (int i = 0; i < periods; ++i) {
            sound(3.7, talking);
            sound(0.3, hush);
            sound(1.0, talking);
        }
        sound(3.7, talking);
        sound(0.3, hush);
        sound(0.5, talking);
        QCOMPARE(engine->calls.size(), periods);
        auto flushed = session->flushNow();
        sound(0.5, talking);
        QVERIFY(flushed.isReady());
        session->toggle();
        QCOMPARE(engine->calls.size(), periods + 2);

        std::vector<std::int16_t> joined;
        QList<double> ends;
        for (const auto& call : engine->calls) {
            const auto samples = samplesOf(call.file);
            QVERIFY(samples.has_value());
            joined.insert(joined.end(), samples->begin(), samples->end());
            ends << double(joined.size()) / 16000;
        }
        QVERIFY(joined == fed);
        for (int i = 0; i < periods; ++i) {
            const double intoPeriod = ends[i] - 5.0 * i;
            QVERIFY2(intoPeriod > 3.7 && intoPeriod < 4.0, qPrintable(QStringLiteral("chunk %1 ends %2 s into its 5 s").arg(i).arg(intoPeriod)));
        }
        QCOMPARE(ends[periods], 5.0 * periods + 4.5);  // the cut made at once, past the pause
    }

    // Answers in any order; the transcript is rebuilt in chunk order; the session finishes only
    // after the last answer, and a failed chunk leaves no trace but its message.
    void rebuildsInChunkOrderAndFinishesAfterTheLastAnswer() {
        Settings::setValue("listenMode", "5");
        QVERIFY(startSession());
        talk(15.1);  // three chunks cut
        QCOMPARE(engine->calls.size(), 3);

        engine->answer(1, QStringLiteral("  two  "));
        QCOMPARE(session->liveTranscript(), QStringLiteral("two"));
        QCOMPARE(session->latestChunk(), QStringLiteral("two"));
        engine->answer(2, ScriptedEngine::failure("The server said no."));
        QCOMPARE(session->lastChunkError(), std::optional<QString>("Part 3 failed: The server said no."));
        QCOMPARE(session->state(), State::recording);
        engine->answer(0, QStringLiteral("one"));
        QCOMPARE(session->liveTranscript(), QStringLiteral("one two"));
        QCOMPARE(session->settledTranscript(), QStringLiteral("one"));

        session->toggle();  // the fourth chunk is out
        QCOMPARE(session->state(), State::transcribing);
        QCOMPARE(session->pendingChunks(), 1);
        QVERIFY(saved.isEmpty());
        engine->answer(3, QStringLiteral(" "));  // only white space: no double space
        QCOMPARE(session->state(), State::idle);
        QCOMPARE(session->lastTranscript(), QStringLiteral("one two"));
        QCOMPARE(session->copyableText(), QStringLiteral("one two"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, QStringLiteral("one two"));
        QCOMPARE(saved[0].chunkCount, 4);
        QCOMPARE(saved[0].source, HistoryEntry::Source::listen);
        QCOMPARE(saved[0].engine, std::optional<QString>("whisper-local"));
        QVERIFY(qAbs(saved[0].durationSeconds - 15.1) < 0.05);
    }

    // With the app's screen: a chunk with no speech reaches no engine and adds nothing, while
    // the chunk with the words is heard.
    void aChunkWithNoSpeechReachesNoEngine() {
        const QString spoken = chunks.filePath("../spoken.wav");
        QVERIFY(AudioFixtures::speak(QStringLiteral("These words are heard."), spoken));
        const std::vector<float> said = AudioPCMDecoder::monoFloat(spoken, 16000).value();
        QFile::remove(spoken);
        std::vector<std::int16_t> take(16000 * 10, 0);  // the words at the start, then silence
        for (std::size_t i = 0; i < said.size(); ++i) take[i] = std::int16_t(said[i] * 32767);

        const SpeechScreen screening;
        session = std::make_unique<MicrophoneListeningSession>(fakes->desktop, engines, microphone, screening, words, chunks.path());
        connect(session.get(), &MicrophoneListeningSession::readyForHistory, this, [this](const HistoryEntry& entry) { saved << entry; });
        Settings::setValue("listenMode", "5");
        engine->reply = [](int i) { return Result<QString>(QStringLiteral("part%1").arg(i + 1)); };
        QVERIFY(startSession());
        std::size_t at = 0;
        clock->advanceInSteps(10, 0.02, [&](double dt) {
            const std::size_t n = std::min(take.size() - at, std::size_t(dt * 16000 + 0.5));
            mic->feed(std::vector<std::int16_t>(take.begin() + std::ptrdiff_t(at), take.begin() + std::ptrdiff_t(at + n)));
            at += n;
        });
        session->toggle();
        QTRY_COMPARE(session->state(), State::idle);
        QCOMPARE(engine->calls.size(), 1);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, QStringLiteral("part1"));
    }

    void eachChunkBecomesTheUsersWords() {
        // Replacements, then System speech's spoken punctuation, on each chunk as it answers.
        Settings::setValue(QString::fromLatin1(Replacements::settingsKey), Replacements::serialise({{"susso", "Susso"}}));
        engine = std::make_unique<ScriptedEngine>(TranscriptionEngineKind::systemSpeech);
        Settings::setValue("listenMode", "5");
        QVERIFY(startSession());
        talk(5.1);
        session->toggle();
        QCOMPARE(engine->calls.size(), 2);
        engine->answer(1, QStringLiteral("see you soon"));
        engine->answer(0, QStringLiteral("hello comma susso period new line"));
        QCOMPARE(session->state(), State::idle);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, QStringLiteral("Hello, Susso.\nSee you soon."));
        Settings::remove(QString::fromLatin1(Replacements::settingsKey));
    }

    // What the user sees when something is missing or fails, as a table of endings.
    void failuresEndAsTheUserShouldSee_data() {
        QTest::addColumn<bool>("micAllowed");
        QTest::addColumn<bool>("engineAvailable");
        QTest::addColumn<bool>("answerFails");
        QTest::addColumn<QString>("chunkError");
        QTest::addColumn<QString>("endState");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("saved");
        const QString nothing = MicrophoneListeningSession::nothingCanHear();
        QTest::newRow("microphone refused") << false << true << false << "" << "error" << MicrophoneListeningSession::micDenied() << 0;
        QTest::newRow("engine not ready") << true << false << false << "Part 1 was not heard: " + nothing << "error" << nothing << 0;
        QTest::newRow("engine fails after the stop") << true << true << true << "" << "error" << "It broke." << 1;
    }
    void failuresEndAsTheUserShouldSee() {
        QFETCH(bool, micAllowed);
        QFETCH(bool, engineAvailable);
        QFETCH(bool, answerFails);
        QFETCH(QString, chunkError);
        QFETCH(QString, endState);
        QFETCH(QString, error);
        QFETCH(int, saved);
        Settings::setValue("listenMode", "5");
        microphone.allowed = micAllowed;
        engine->available = engineAvailable;
        engine->reply = [answerFails](int i) {
            return i == 0 ? Result<QString>(QStringLiteral("first")) : answerFails ? ScriptedEngine::failure("It broke.") : Result<QString>(QStringLiteral("more"));
        };
        session->toggle();
        settles();
        if (micAllowed) {
            QCOMPARE(session->state(), State::recording);
            talk(6);
            QCOMPARE(session->lastChunkErrorText(), chunkError);
            session->toggle();
        }
        QCOMPARE(session->stateName(), endState);
        QCOMPARE(session->errorText(), error);
        QCOMPARE(this->saved.size(), saved);
        if (saved) QCOMPARE(this->saved[0].text, QStringLiteral("first"));
    }

    // A chunk no engine could hear is kept, not deleted; a second try puts its words in their
    // place, and into the history entry of a session that is already over.
    void aFailedChunkIsKeptAndHeardOnASecondTry() {
        Settings::setValue("listenMode", "5");
        engine->reply = [](int i) {
            if (i == 0) return ScriptedEngine::failure("No answer from the server.");
            return Result<QString>(i == 1 ? QStringLiteral("two") : QStringLiteral("one"));
        };
        QVERIFY(startSession());
        talk(6);
        QCOMPARE(session->failedChunkCount(), 1);
        const QStringList kept = QDir(chunks.path()).entryList({"failed-*-listen-0-*.wav"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        session->toggle();
        QCOMPARE(session->state(), State::idle);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, QStringLiteral("two"));

        session->retryFailedChunks();
        QVERIFY(QTest::qWaitFor([&] { return session->failedChunkCount() == 0; }, 2000));
        QCOMPARE(engine->calls[2].file, engine->calls[0].file);  // the very audio of the failed part
        QCOMPARE(session->lastTranscript(), QStringLiteral("one two"));
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[1].id, saved[0].id);  // the same entry, now whole
        QCOMPARE(saved[1].text, QStringLiteral("one two"));
        QCOMPARE(session->lastChunkErrorText(), QString());
        QVERIFY(!QFile::exists(chunks.filePath(kept.first())));

        // "When I stop": the whole take failed, the session ends in error with nothing saved;
        // the second try (with the engine back) saves it and clears the error.
        Settings::setValue("listenMode", "stop");
        saved.clear();
        engine->calls.clear();
        engine->reply = [](int i) {
            return i == 0 ? ScriptedEngine::failure("No answer from the server.") : Result<QString>(QStringLiteral("whole take"));
        };
        QVERIFY(startSession());
        talk(3);
        session->toggle();
        QCOMPARE(session->state(), State::error);
        QVERIFY(session->lastChunkErrorText().startsWith("The recording is kept"));
        QVERIFY(saved.isEmpty());
        session->retryFailedChunks();
        QVERIFY(QTest::qWaitFor([&] { return session->state() == State::idle; }, 2000));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, QStringLiteral("whole take"));
        QCOMPARE(saved[0].chunkCount, 1);
    }

    // A stop before any chunk was cut sends the one chunk; a stop with no recording under way
    // (the recorder could not be replaced) goes back to idle.
    void stoppingMidChunkSendsItAndAStartedTwiceIsOneSession() {
        Settings::setValue("listenMode", "10");
        session->toggle();
        session->toggle();  // a second press while the first start is still asking
        QVERIFY(settles());
        QCOMPARE(mic->starts(), 1);
        talk(3.5);
        session->toggle();
        QCOMPARE(session->state(), State::transcribing);
        QCOMPARE(engine->calls.size(), 1);
        QCOMPARE(samplesOf(engine->calls[0].file)->size(), std::size_t(3.5 * 16000));
        session->toggle();  // pressing again while it writes changes nothing
        QCOMPARE(session->state(), State::transcribing);
        engine->answer(0, QStringLiteral("short"));
        QCOMPARE(session->state(), State::idle);
    }

    // Answers from an earlier session change nothing in the next one: a session that ended in
    // an error with chunks still out, and a new one started at once.
    void lateAnswersOfAnEarlierSessionAreDropped() {
        Settings::setValue("listenMode", "5");
        QVERIFY(startSession());
        talk(10.1);
        session->toggle();  // three chunks out, none answered
        QCOMPARE(engine->calls.size(), 3);
        engine->answer(2, ScriptedEngine::failure("The last part failed."));
        QCOMPARE(session->state(), State::error);
        QCOMPARE(session->pendingChunks(), 2);

        QVERIFY(startSession());
        QCOMPARE(session->pendingChunks(), 0);
        engine->answer(0, QStringLiteral("old"));
        engine->answer(1, ScriptedEngine::failure("late"));
        QCOMPARE(session->liveTranscript(), QString());
        QCOMPARE(session->lastChunkError(), std::nullopt);
        QCOMPARE(session->pendingChunks(), 0);
        talk(5.1);
        QCOMPARE(engine->calls.size(), 4);
        QCOMPARE(session->pendingChunks(), 1);
        engine->answer(3, QStringLiteral("new"));
        QCOMPARE(session->liveTranscript(), QStringLiteral("new"));
        QCOMPARE(session->pendingChunks(), 0);
        QCOMPARE(session->state(), State::recording);
        QVERIFY(saved.isEmpty());  // the first session heard nothing worth keeping
    }

    // Quitting in the middle of a session keeps what was heard so far, once.
    void anUnfinishedSessionIsSavedAtExit() {
        Settings::setValue("listenMode", "5");
        engine->reply = [](int) { return Result<QString>(QStringLiteral("heard so far")); };
        QVERIFY(startSession());
        talk(6);
        session->saveUnfinished();
        session->saveUnfinished();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text, QStringLiteral("heard so far"));
        QCOMPARE(saved[0].chunkCount, 2);
    }

    // The level follows the meter while recording and falls to exactly 0 after the stop.
    void theLevelRisesWithSpeechAndFadesToZero() {
        Settings::setValue("listenMode", "stop");
        engine->reply = [](int) { return Result<QString>(QStringLiteral("x")); };
        QVERIFY(startSession());
        for (int i = 0; i < 10; ++i) {
            mic->feedTone(0.05, 0.5);
            QTest::qWait(40);
        }
        QVERIFY2(session->currentAudioLevel() > 0.5, qPrintable(QString::number(session->currentAudioLevel())));
        session->toggle();
        const double before = session->currentAudioLevel();
        clock->advanceInSteps(0.041);
        QVERIFY(session->currentAudioLevel() < before);
        clock->advanceInSteps(0.5);
        QCOMPARE(session->currentAudioLevel(), 0.0);
    }
};

QTEST_MAIN(MicrophoneListeningSessionTest)
#include "test_microphone_listening_session.moc"
