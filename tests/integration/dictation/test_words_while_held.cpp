// A hold's take heard while it records, beside its file: the streaming decoder hears exactly the
// samples the file holds (the start cue as the silence the file has there, nothing after the
// stop), its words come out as the whole take's do, a take with no speech is still "Nothing
// heard", and whatever keeps the stream from running leaves the file to be heard whole.
#include "dictation/HoldTake.h"
#include "dictation/WordsWhileHeld.h"
#include "core/Settings.h"
#include "engines/SpeechScreen.h"
#include "engines/SystemSpeechEngine.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "services/SoundCues.h"
#include "support/WavSamples.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/platform/FakeDesktop.h"

#include <QFile>
#include <QtTest>
#include <mutex>

namespace {

// A recogniser that keeps every sample its live recognition was fed, and answers set words.
class ListeningRecognizer : public platform::SpeechRecognizer {
public:
    struct Fed {
        std::mutex lock;
        std::vector<std::int16_t> samples;
    };
    std::shared_ptr<Fed> fed = std::make_shared<Fed>();
    bool liveStarts = true;
    bool warm = true;

    std::optional<QString> supportedLocale(const QString&) override { return QStringLiteral("en-US"); }
    std::optional<QString> packageFor(const QString&) override { return std::nullopt; }
    QCoro::Task<Result<void>> installPackage(QString, std::function<void(double)>) override { co_return Result<void>{}; }
    Result<QString> recognize(const QString&, const std::vector<short>&) override { return QStringLiteral("the whole file"); }
    Result<std::unique_ptr<platform::LiveRecognition>> startLive(const QString&) override {
        if (!liveStarts) return failure(QStringLiteral("Susso.AppleSpeech"), -306, QStringLiteral("No live decoding here."));
        return std::make_unique<Live>(fed, warm);
    }

private:
    class Live : public platform::LiveRecognition {
    public:
        Live(std::shared_ptr<Fed> fed, bool warm) : fed_(std::move(fed)), warm_(warm) {}
        bool isWarm() const override { return warm_; }
        Heard feed(const std::int16_t* samples, std::size_t count) override {
            std::lock_guard lock(fed_->lock);
            fed_->samples.insert(fed_->samples.end(), samples, samples + count);
            return {QStringLiteral("streamed"), {}};
        }
        Heard finish() override { return {{}, {QStringLiteral("the stream")}}; }

    private:
        std::shared_ptr<Fed> fed_;
        bool warm_;
    };
};

QStringList wordsOf(const QString& text) {
    QString plain = text.toLower();
    plain.remove(QRegularExpression(QStringLiteral("[^a-z ]")));
    return plain.split(u' ', Qt::SkipEmptyParts);
}

}  // namespace

class WordsWhileHeldTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    std::unique_ptr<FakeDesktop> fakes;
    FakeMicrophone* microphone = nullptr;
    PocketSphinxRecognizer pocketSphinx;

    // Plays samples into the microphone in 20 ms buffers, faster than real time, letting the
    // event loop run in between.
    void play(const std::vector<std::int16_t>& samples) {
        constexpr std::size_t buffer = 320;
        for (std::size_t at = 0; at < samples.size(); at += buffer) {
            microphone->feed(std::vector<std::int16_t>(samples.begin() + std::ptrdiff_t(at),
                                                       samples.begin() + std::ptrdiff_t(std::min(at + buffer, samples.size()))));
            if ((at / buffer) % 5 == 4) QTest::qWait(10);
        }
    }
    static std::vector<std::int16_t> silence(double seconds) { return std::vector<std::int16_t>(std::size_t(seconds * 16000), 0); }

    std::unique_ptr<HoldTake> startTake(SoundCues* cues) {
        auto take = HoldTake::start(*fakes->desktop.capture, QStringLiteral("test"), Error::make("test", -1, "no start"), false, cues);
        return take ? std::move(*take) : nullptr;
    }

    // Holds over `speech` with `engine`, then answers the streamed words and the take's path.
    std::pair<Result<QString>, QString> holdOver(TranscriptionEngine& engine, const std::vector<std::int16_t>& speech,
                                                 const SpeechScreen& screen, QStringList* heardSoFar = nullptr) {
        std::unique_ptr<HoldTake> take = startTake(nullptr);
        std::unique_ptr<WordsWhileHeld> held = WordsWhileHeld::start(engine, *fakes->desktop.capture, *take, QStringLiteral("en"));
        if (!held) return {failure("test", -1, "nothing streams"), take->path()};
        if (heardSoFar) {
            WordsWhileHeld* hearing = held.get();
            connect(hearing, &WordsWhileHeld::heardSoFarChanged, this, [hearing, heardSoFar] { *heardSoFar << hearing->heardSoFar(); });
        }
        // What is said while the model loads waits for it; the rest is decoded as it comes.
        const std::size_t meanwhile = std::min<std::size_t>(speech.size(), 8000);
        play({speech.begin(), speech.begin() + std::ptrdiff_t(meanwhile)});
        if (!QTest::qWaitFor([&] { return held->isStreaming(); }, 10000)) return {failure("test", -1, "the stream never ran"), take->path()};
        play({speech.begin() + std::ptrdiff_t(meanwhile), speech.end()});
        // The decoder has caught up with the speech before the key comes up, as it does with a
        // hold at the speed of speech.
        if (heardSoFar) (void)QTest::qWaitFor([&] { return !held->heardSoFar().isEmpty(); }, 5000);
        take->stop();
        held->stop(*take);
        const QString path = take->path();
        return {QCoro::waitFor(WordsWhileHeld::words(std::move(held), screen, engine, path, QStringLiteral("en"))), path};
    }

private slots:
    void init() {
        fakes = std::make_unique<FakeDesktop>();
        microphone = fakes->microphone;
        Settings::setValue(QStringLiteral("sounds"), true);
    }

    // What the decoder hears against the file: the same samples, one for one.
    void theDecoderHearsWhatTheFileHolds_data() {
        QTest::addColumn<bool>("cue");
        QTest::addColumn<bool>("releasedDuringTheCue");
        QTest::newRow("no cue") << false << false;
        QTest::newRow("the cue heard by the microphone") << true << false;
        QTest::newRow("released while the cue sounds") << true << true;
    }
    void theDecoderHearsWhatTheFileHolds() {
        QFETCH(bool, cue);
        QFETCH(bool, releasedDuringTheCue);
        ListeningRecognizer recognizer;
        SystemSpeechEngine engine(recognizer);
        // The speakers are the microphone's source: the cue goes into the stream.
        fakes->sounds->loopback = microphone;
        fakes->sounds->playTime = std::chrono::milliseconds(releasedDuringTheCue ? 1500 : 150);
        SoundCues cues(fakes->sounds);
        microphone->feedTone(0.5, 0.3, 300);  // the stream runs and keeps this from before the press
        std::unique_ptr<HoldTake> take = startTake(cue ? &cues : nullptr);
        QVERIFY(take);
        microphone->feedTone(0.05, 0.3, 500);  // while the decoder is made: it must hear these too
        std::unique_ptr<WordsWhileHeld> held = WordsWhileHeld::start(engine, *fakes->desktop.capture, *take, QStringLiteral("en"));
        QVERIFY(held);
        for (int i = 0; i < 40; ++i) {
            microphone->feedTone(0.02, 0.4, 200 + 10 * i);
            QTest::qWait(10);
        }
        QTRY_COMPARE(held->heardSoFar(), releasedDuringTheCue ? QString() : QStringLiteral("streamed"));
        take->stop();
        held->stop(*take);
        QCOMPARE(held->heardSoFar(), QString());  // gone at the release
        microphone->feedTone(0.2, 0.4, 700);       // after the release: in neither
        const QString path = take->path();
        const Result<QString> words =
            QCoro::waitFor(WordsWhileHeld::words(std::move(held), SpeechScreen(SpeechScreen::Mode::everything), engine, path, "en"));
        QCOMPARE(words.value_or(QString()), QStringLiteral("the stream"));

        const std::vector<std::int16_t> file = WavSamples::read(path).samples;
        std::vector<std::int16_t> heard;
        {
            std::lock_guard lock(recognizer.fed->lock);
            heard = recognizer.fed->samples;
        }
        QCOMPARE(heard.size(), file.size());
        QVERIFY(heard == file);
        // The cue was in the stream and is silence in both; without one, sound from the start.
        const bool silentStart = std::all_of(file.begin(), file.begin() + 800, [](std::int16_t s) { return s == 0; });
        QCOMPARE(silentStart, cue);
        const bool soundAtTheEnd = std::any_of(file.end() - 320, file.end(), [](std::int16_t s) { return s != 0; });
        QCOMPARE(soundAtTheEnd, !releasedDuringTheCue);
        QFile::remove(path);
        if (releasedDuringTheCue) QTest::qWait(1500);  // the cue plays on
    }

    // Whatever keeps the stream from running at the release leaves the file to be heard whole.
    void withoutARunningStreamTheFileIsHeardWhole_data() {
        QTest::addColumn<bool>("liveStarts");
        QTest::addColumn<bool>("otherEngineAtTheRelease");
        QTest::addColumn<bool>("warm");
        QTest::newRow("the decoder could not start") << false << false << true;
        QTest::newRow("the engine changed during the hold") << true << true << true;
        QTest::newRow("the decoder is new to the microphone") << true << false << false;
    }
    void withoutARunningStreamTheFileIsHeardWhole() {
        QFETCH(bool, liveStarts);
        QFETCH(bool, otherEngineAtTheRelease);
        QFETCH(bool, warm);
        ListeningRecognizer recognizer, other;
        recognizer.liveStarts = liveStarts;
        recognizer.warm = warm;
        SystemSpeechEngine engine(recognizer), otherEngine(other);
        std::unique_ptr<HoldTake> take = startTake(nullptr);
        std::unique_ptr<WordsWhileHeld> held = WordsWhileHeld::start(engine, *fakes->desktop.capture, *take, QStringLiteral("en"));
        QVERIFY(held);
        microphone->feedTone(0.5);
        if (liveStarts) QTRY_COMPARE(held->heardSoFar(), QStringLiteral("streamed"));
        take->stop();
        held->stop(*take);
        TranscriptionEngine& atRelease = otherEngineAtTheRelease ? otherEngine : engine;
        const Result<QString> words = QCoro::waitFor(WordsWhileHeld::words(
            std::move(held), SpeechScreen(SpeechScreen::Mode::everything), atRelease, take->path(), QStringLiteral("en")));
        QCOMPARE(words.value_or(QString()), QStringLiteral("the whole file"));
        take->discard();
    }

    // The real decoder: the streamed words are the whole take's words, and the words heard so
    // far grow while the key is held.
    void theStreamedWordsAreTheWholeTakesWords_data() {
        QTest::addColumn<QString>("said");
        QTest::addColumn<double>("pauseInside");
        QTest::newRow("one sentence") << "The quick brown fox jumps over the lazy dog." << 0.0;
        QTest::newRow("a question") << "Could you send me the report before the meeting?" << 0.0;
        QTest::newRow("spoken punctuation") << "hello period new line see you soon" << 0.0;
        QTest::newRow("a sentence, a pause, the sentence again") << "Please call me tomorrow morning." << 1.2;
    }
    void theStreamedWordsAreTheWholeTakesWords() {
        QFETCH(QString, said);
        QFETCH(double, pauseInside);
        const QString spoken = home.path(QString::number(qHash(said)) + ".wav");
        QVERIFY(AudioFixtures::speak(said, spoken));
        std::vector<std::int16_t> speech = silence(0.3);
        const std::vector<std::int16_t> words = WavSamples::read(spoken).samples;
        speech.insert(speech.end(), words.begin(), words.end());
        if (pauseInside > 0) {
            const std::vector<std::int16_t> pause = silence(pauseInside);
            speech.insert(speech.end(), pause.begin(), pause.end());
            speech.insert(speech.end(), words.begin(), words.end());
        }
        const std::vector<std::int16_t> tail = silence(0.2);
        speech.insert(speech.end(), tail.begin(), tail.end());

        SystemSpeechEngine engine(pocketSphinx);
        QVERIFY(engine.isAvailable());
        const SpeechScreen screen;
        QStringList heardSoFar;
        const auto [streamed, path] = holdOver(engine, speech, screen, &heardSoFar);
        QVERIFY2(streamed, qPrintable(streamed ? QString() : streamed.error().message));
        const Result<QString> whole = QCoro::waitFor(screen.transcribe(engine, path, QStringLiteral("en")));
        QVERIFY(whole);
        qInfo().noquote() << "streamed:" << *streamed << "| whole take:" << *whole;
        QCOMPARE(wordsOf(*streamed), wordsOf(*whole));
        QVERIFY(std::any_of(heardSoFar.begin(), heardSoFar.end(), [](const QString& h) { return !h.isEmpty(); }));
        QCOMPARE(heardSoFar.last(), QString());  // gone at the release
        QFile::remove(path);
    }

    void aTakeWithNoSpeechIsNothingHeard() {
        SystemSpeechEngine engine(pocketSphinx);
        std::vector<std::int16_t> hush = silence(1.5);
        for (std::size_t i = 0; i < hush.size(); ++i) hush[i] = std::int16_t((i * 7919) % 41) - 20;  // a faint hiss
        const auto [words, path] = holdOver(engine, hush, SpeechScreen());
        QVERIFY(!words);
        QVERIFY(SpeechScreen::isNothingHeard(words.error()));
        QCOMPARE(words.error().message, QStringLiteral("Nothing heard"));
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(WordsWhileHeldTest)
#include "test_words_while_held.moc"
