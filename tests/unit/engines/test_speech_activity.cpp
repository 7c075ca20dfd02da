// Telling speech from silence, room noise and short noises, and finding where it starts and ends.
#include "engines/AudioPCMDecoder.h"
#include "engines/SpeechActivity.h"
#include "support/engines/AudioFixtures.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <random>

namespace {

// Builds recordings as plain float samples and checks which stretch, if any, SpeechActivity::find
// reports as speech. Small generators make silence, noise, hum, tones and a cough; + puts pieces
// one after the other and mixed() lays one over another. Two spoken phrases are made once by
// initTestCase() and shared by the later tests. Everything uses this one sample rate, so seconds
// times rate gives a sample's index, and a span runs from `from` up to but not including `to`.
constexpr int rate = SpeechActivity::sampleRate;

std::vector<float> silence(double seconds) { return std::vector<float>(std::size_t(seconds * rate), 0.0f); }

// Noise at `dbfs` (RMS): white, or a rumble that leans on the lowest frequencies as a room's
// fans and traffic do.
std::vector<float> noise(double seconds, double dbfs, bool rumble = false, unsigned seed = 3) {
    // A fixed seed gives the same noise for the same arguments; a recording that needs two
    // different stretches passes another seed.
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss;
    std::vector<double> raw(std::size_t(seconds * rate));
    double walk = 0;
    for (double& v : raw) {
        // The rumble is a leaky sum: 98% of the last value stays, so slow movement builds up and
        // fast movement averages out. A factor of 1 would let it wander without limit.
        walk = rumble ? 0.98 * walk + gauss(random) : gauss(random);
        v = walk;
    }
    double power = 0;
    for (double v : raw) power += v * v;
    // Dividing by the measured RMS cancels whatever level the generator produced, then the dBFS
    // figure sets the new one: -40 gives 10^-2, an RMS of 0.01, and -60 gives 0.001.
    const double gain = std::pow(10, dbfs / 20) / std::sqrt(power / double(raw.size()));
    std::vector<float> out(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) out[i] = float(raw[i] * gain);
    return out;
}

// Mains hum: 100 Hz and its harmonics, steady.
std::vector<float> hum(double seconds) {
    std::vector<float> out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        out[i] = float(0.02 * std::sin(2 * M_PI * 100 * t) + 0.01 * std::sin(2 * M_PI * 200 * t) + 0.005 * std::sin(2 * M_PI * 300 * t));
    }
    return out;
}

// A steady tone at a quarter of full scale.
std::vector<float> tone(double seconds, double hertz) {
    std::vector<float> out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(0.25 * std::sin(2 * M_PI * hertz * double(i) / rate));
    return out;
}

// A cough: a loud burst of breath noise, sharp to start and gone in a quarter of a second.
std::vector<float> cough() {
    std::vector<float> burst = noise(0.25, -6, false, 11);
    // With a time constant of 0.06 s the burst falls to e^-4.2, about 1.5% of its starting level,
    // by its end at 0.25 s.
    for (std::size_t i = 0; i < burst.size(); ++i) burst[i] *= float(std::exp(-double(i) / (0.06 * rate)));
    return burst;
}

// Joins end to end, not sample by sample. The left side is taken by value, so a chain of pieces
// grows a copy and leaves the shared phrases unchanged.
std::vector<float> operator+(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `over` mixed into `under` from its start.
std::vector<float> mixed(std::vector<float> under, const std::vector<float>& over) {
    // Lengthens the lower layer first, so a longer upper layer keeps its tail and the loop stays
    // in range.
    under.resize(std::max(under.size(), over.size()), 0.0f);
    for (std::size_t i = 0; i < over.size(); ++i) under[i] += over[i];
    return under;
}

}  // namespace

class SpeechActivityTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::vector<float> speech, otherSpeech;

    static std::vector<float> spoken(const QString& text, const QString& path) {
        // The speech tests can't run without these phrases, so a failure here ends the whole run.
        if (!AudioFixtures::speak(text, path)) qFatal("flite or sox failed");
        return AudioPCMDecoder::monoFloat(path, rate).value();
    }

private slots:
    void initTestCase() {
        speech = spoken(QStringLiteral("Hello there, these words are heard."), dir.filePath("a.wav"));
        otherSpeech = spoken(QStringLiteral("And these come after a long pause."), dir.filePath("b.wav"));
    }

    void recordingsWithoutSpeechHoldNone_data() {
        QTest::addColumn<std::function<std::vector<float>()>>("recording");
        using Make = std::function<std::vector<float>()>;
        QTest::newRow("digital silence") << Make([] { return silence(4); });
        QTest::newRow("a hiss at -60 dBFS") << Make([] { return noise(4, -60); });
        QTest::newRow("room noise at -40 dBFS") << Make([] { return noise(4, -40); });
        QTest::newRow("a rumble at -40 dBFS") << Make([] { return noise(4, -40, true); });
        QTest::newRow("mains hum") << Make([] { return hum(4); });
        QTest::newRow("a beep after silence") << Make([] { return silence(1) + tone(1, 440) + silence(1); });
        QTest::newRow("a whistle after silence") << Make([] { return silence(1) + tone(1, 1200) + silence(1); });
        QTest::newRow("a cough in a quiet room") << Make([] { return noise(1.5, -60) + cough() + noise(1.5, -60, false, 5); });
        QTest::newRow("a cough over room noise") << Make([] { return mixed(noise(3, -40), silence(1) + cough()); });
        QTest::newRow("a click") << Make([] { return silence(1) + std::vector<float>(80, 0.9f) + silence(1); });
        QTest::newRow("too short to hold anything") << Make([] { return std::vector<float>(100, 0.5f); });
    }
    void recordingsWithoutSpeechHoldNone() {
        QFETCH(std::function<std::vector<float>()>, recording);
        QCOMPARE(SpeechActivity::find(recording()), std::nullopt);
    }

    // The span keeps every audible sample of the speech, so no word loses its edges, and drops
    // the silence around it, within its margin.
    void speechIsFoundWholeAndItsSilenceLeftOut_data() {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("roomNoise");
        QTest::newRow("alone") << 0.0 << 0.0 << false;
        QTest::newRow("between two seconds of silence") << 2.0 << 2.0 << false;
        QTest::newRow("in room noise at -40 dBFS") << 2.0 << 1.0 << true;
    }
    void speechIsFoundWholeAndItsSilenceLeftOut() {
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(bool, roomNoise);
        std::vector<float> recording = silence(before) + speech + silence(after);
        if (roomNoise) recording = mixed(recording, noise(double(recording.size()) / rate, -40));
        const auto span = SpeechActivity::find(recording);
        QVERIFY(span);
        const std::size_t offset = std::size_t(before * rate);
        // Loudness is read from the clean phrase, so added noise never counts as speech; samples
        // at or below 0.02 may fall outside the span.
        for (std::size_t i = 0; i < speech.size(); ++i)
            if (std::abs(speech[i]) > 0.02f)
                QVERIFY2(offset + i >= span->from && offset + i < span->to, qPrintable(QString::number(double(i) / rate)));
        // The span may begin up to 0.6 s before the speech. The margin is added on the left
        // because offset is 0 in the first row, and subtracting from an unsigned size would wrap
        // round.
        QVERIFY2(span->from + std::size_t(0.6 * rate) >= offset, qPrintable(QString::number(double(span->from) / rate)));
        QVERIFY2(span->to <= offset + speech.size() + std::size_t(0.6 * rate), qPrintable(QString::number(double(span->to) / rate)));
    }

    // A long pause inside the speech stays inside: both phrases are heard, in one span.
    void aLongPauseIsKeptWhole() {
        const std::vector<float> recording = silence(1) + speech + noise(4, -60) + otherSpeech + silence(1);
        const auto span = SpeechActivity::find(recording);
        QVERIFY(span);
        // The first phrase starts at 1 s, so the span may begin at most 0.3 s late; the end has
        // the same allowance before the last second of silence.
        QVERIFY(span->from <= std::size_t(1.3 * rate));
        QVERIFY(span->to >= recording.size() - std::size_t(1.3 * rate));
    }
};

QTEST_GUILESS_MAIN(SpeechActivityTest)
#include "test_speech_activity.moc"
