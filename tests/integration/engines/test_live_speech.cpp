// Live listening's decoder with the real PocketSphinx: flite speech played through the shared
// capture stream comes back as volatile words while it plays and as settled words after each
// pause, before the stop; the stop finishes the utterance in progress.
#include "engines/LiveSpeechDecoder.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "support/WavSamples.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/platform/FakeDesktop.h"

#include <QSignalSpy>
#include <QtTest>

class LiveSpeechTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    FakeDesktop fakes;
    PocketSphinxRecognizer recognizer;
    FakeMicrophone* microphone = fakes.microphone;
    std::vector<std::int16_t> fox, call, coffee;

    // Plays samples into the microphone in 20 ms buffers, five times faster than real time,
    // letting the event loop run in between.
    void play(const std::vector<std::int16_t>& samples) {
        constexpr std::size_t buffer = 320;
        for (std::size_t at = 0; at < samples.size(); at += buffer) {
            microphone->feed(std::vector<std::int16_t>(samples.begin() + at, samples.begin() + std::min(at + buffer, samples.size())));
            if ((at / buffer) % 5 == 4) QTest::qWait(20);
        }
    }
    void pause(double seconds) { play(std::vector<std::int16_t>(std::size_t(seconds * 16000), 0)); }
    static QStringList words(const QString& text) { return text.toLower().split(u' ', Qt::SkipEmptyParts); }
    static bool hasAll(const QString& text, const QStringList& wanted) {
        const QStringList heard = words(text);
        return std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) { return heard.contains(w); });
    }

private slots:
    void initTestCase() {
        for (auto [samples, text] : {std::pair{&fox, "The quick brown fox jumps over the lazy dog."},
                                     std::pair{&call, "Please call me tomorrow morning."},
                                     std::pair{&coffee, "I would like a cup of coffee."}}) {
            const QString path = home.path(QString::fromLatin1(text).left(8) + ".wav");
            QVERIFY(AudioFixtures::speak(QString::fromLatin1(text), path));
            *samples = WavSamples::read(path).samples;
            QVERIFY(samples->size() > 16000);
        }
    }

    void levelOfABuffer_data() {
        QTest::addColumn<float>("amplitude");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("level");
        QTest::newRow("silence") << 0.0f << 320 << 0.0;
        QTest::newRow("quiet") << 0.01f << 320 << 0.18;
        QTest::newRow("loud is capped") << 0.5f << 320 << 1.0;
        QTest::newRow("empty buffer") << 0.5f << 0 << 0.0;
    }
    void levelOfABuffer() {
        QFETCH(float, amplitude);
        QFETCH(int, count);
        QFETCH(double, level);
        const std::vector<float> samples(std::size_t(count), amplitude);
        QVERIFY(qAbs(LiveSpeechDecoder::levelOf(samples.data(), samples.size()) - level) < 1e-6);
    }

    void settledWordsArriveBeforeTheStop() {
        LiveSpeechDecoder decoder(recognizer, *fakes.desktop.capture);
        QStringList volatiles;
        bool volatileAfterFinal = false;
        QString lastSettled;
        connect(&decoder, &LiveSpeechDecoder::textChanged, this, [&](const QString& settled, const QString& volatileText) {
            if (!volatileText.isEmpty()) volatiles << volatileText;
            if (settled != lastSettled && !volatileText.isEmpty()) volatileAfterFinal = true;
            lastSettled = settled;
        });
        QSignalSpy levels(&decoder, &LiveSpeechDecoder::levelChanged);
        auto started = QCoro::waitFor(decoder.start(QStringLiteral("en-US")));
        QVERIFY2(started, qPrintable(started ? QString() : started.error().message));
        QVERIFY(microphone->isRunning());

        play(fox);
        QTRY_VERIFY_WITH_TIMEOUT(!decoder.volatileText().isEmpty() || !decoder.settled().isEmpty(), 5000);
        pause(1.5);
        QTRY_VERIFY2_WITH_TIMEOUT(hasAll(decoder.settled(), {"quick", "brown", "fox", "lazy", "dog"}), qPrintable(decoder.settled()), 10000);
        QVERIFY(decoder.volatileText().isEmpty());
        play(call);
        pause(1.5);
        QTRY_VERIFY2_WITH_TIMEOUT(hasAll(decoder.settled(), {"call", "tomorrow", "morning"}), qPrintable(decoder.settled()), 10000);
        QVERIFY(!volatiles.isEmpty());   // words showed while they were spoken
        QVERIFY(!volatileAfterFinal);    // a final result always leaves the volatile text empty
        // The settled text keeps the order of speech, the utterances spaced apart.
        const QStringList heard = words(decoder.settled());
        QVERIFY(heard.indexOf("fox") < heard.indexOf("tomorrow"));

        QTRY_VERIFY(!levels.isEmpty());
        double loudest = 0;
        for (const auto& args : levels) loudest = std::max(loudest, args.at(0).toDouble());
        QVERIFY(loudest > 0.2);
        QCOMPARE(levels.last().at(0).toDouble(), 0.0);  // the pause

        const QString said = QCoro::waitFor(decoder.finish());
        QCOMPARE(said, decoder.settled().trimmed());
        QVERIFY(decoder.volatileText().isEmpty());
        QVERIFY(!microphone->isRunning());  // the tap is gone, so the stream stopped
    }

    void stoppingFinishesTheUtteranceInProgress() {
        LiveSpeechDecoder decoder(recognizer, *fakes.desktop.capture);
        QVERIFY(QCoro::waitFor(decoder.start(QStringLiteral("en"))));
        play(coffee);  // no pause after it: the stop ends the utterance
        const QString said = QCoro::waitFor(decoder.finish());
        QVERIFY2(hasAll(said, {"like", "cup", "coffee"}), qPrintable(said));
        QVERIFY(decoder.volatileText().isEmpty());
        QCOMPARE(QCoro::waitFor(decoder.finish()), said);  // a second stop answers the same
    }

    void anUnsupportedLanguageFailsWithoutTouchingTheMicrophone() {
        LiveSpeechDecoder decoder(recognizer, *fakes.desktop.capture);
        const int starts = microphone->starts();
        auto started = QCoro::waitFor(decoder.start(QStringLiteral("de")));
        QVERIFY(!started);
        QCOMPARE(started.error().message, QStringLiteral("System speech doesn't support the selected language on this computer."));
        QCOMPARE(microphone->starts(), starts);
        QVERIFY(!decoder.isRunning());
    }

    void cancellingStopsAtOnce() {
        auto decoder = std::make_unique<LiveSpeechDecoder>(recognizer, *fakes.desktop.capture);
        QVERIFY(QCoro::waitFor(decoder->start(QStringLiteral("en"))));
        play(std::vector<std::int16_t>(fox.begin(), fox.begin() + fox.size() / 2));
        decoder->cancel();
        QVERIFY(!microphone->isRunning());
        decoder.reset();  // waits for the decoding thread, which must not hang
    }
};

QTEST_GUILESS_MAIN(LiveSpeechTest)
#include "test_live_speech.moc"
