// Where chunked listening cuts a long take of flite speech with natural pauses (sentences with
// a pause of 0.1 to 0.7 s between them, over a faint hiss), fed through the real chunk recorder
// and shared capture stream on a stepped clock. For each interval it prints how far before its
// time each cut lands, the chunks' lengths (their mean is the cadence), and how loud the audio
// is where the cuts fall, beside the anchor: the same take cut exactly at the interval, as the
// recorder did before it looked for pauses. Last, what choosing a cut costs the main thread.
//   bench_pause_cuts [MINUTES]
#include "core/Clock.h"
#include "listening/ChunkRecorder.h"
#include "listening/ListeningEngines.h"
#include "engines/PauseCut.h"
#include "support/FakeMicrophone.h"
#include "support/WavSamples.h"
#include "support/core/FakeClock.h"
#include "support/engines/AudioFixtures.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

const QStringList sentences{
    "The quick brown fox jumps over the lazy dog.",
    "Please call me tomorrow morning, after the meeting with the design team.",
    "I would like a cup of coffee and a slice of lemon cake.",
    "The weather is nice today, so we could walk to the station.",
    "Remember to send the report before Friday.",
    "Our train leaves at half past seven from platform four.",
    "She read the letter twice and then put it back in the drawer.",
    "Turn left at the bakery and keep going until you reach the river.",
    "The results were better than anyone expected.",
    "Could you check whether the printer on the second floor works again?",
    "We need more chairs for the workshop next week.",
    "He painted the fence green, although everyone had asked for blue.",
};

// One interval's answer; the recorder asks nothing else.
class FixedInterval : public ListeningEngines {
public:
    explicit FixedInterval(double seconds) : seconds_(seconds) {}
    TranscriptionEngine* forChunks() const override { return nullptr; }
    TranscriptionEngine* chosen() const override { return nullptr; }
    ListenMode mode() const override { return ListenMode::every5; }
    double chunkInterval() const override { return seconds_; }
    QString language() const override { return QStringLiteral("en"); }

private:
    double seconds_;
};

// The level of the 20 ms around `at`, in dBFS.
double levelAround(const std::vector<std::int16_t>& take, std::int64_t at) {
    const std::int64_t from = std::max<std::int64_t>(0, at - 160), to = std::min<std::int64_t>(std::int64_t(take.size()), at + 160);
    double sum = 0;
    for (std::int64_t i = from; i < to; ++i) sum += double(take[std::size_t(i)]) * take[std::size_t(i)];
    const double mean = to > from ? sum / double(to - from) / (32768.0 * 32768.0) : 0;
    return mean > 0 ? 10 * std::log10(mean) : -160;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

// Where a level counts as a pause: well below flite's speech (about -20 dBFS), above the hiss.
constexpr double pauseLevel = -45;

// The take fed to a chunk recorder cutting every `interval` seconds: the stream positions of
// its cuts (the stop's end left out).
std::vector<std::int64_t> cutsOf(const std::vector<std::int16_t>& take, double interval) {
    auto clock = std::make_shared<FakeClock>();
    Clock::install(clock);
    FakeMicrophone* mic = nullptr;
    const auto capture = FakeMicrophone::capture(mic);
    FixedInterval engines(interval);
    QTemporaryDir dir;
    std::vector<std::int64_t> cuts;
    std::int64_t recorded = 0;
    {
        ChunkRecorder recorder(*capture, engines, dir.path());
        QObject::connect(&recorder, &ChunkRecorder::chunkCut, [&](const RecordedChunk& chunk) {
            recorded += std::int64_t(WavSamples::read(chunk.path).samples.size());
            cuts.push_back(recorded);
            QFile::remove(chunk.path);
        });
        if (!recorder.start()) qFatal("the fake microphone did not start");
        std::size_t fed = 0;
        clock->advanceInSteps(double(take.size()) / 16000, 0.02, [&](double dt) {
            const std::size_t count = std::min(take.size() - fed, std::size_t(std::lround(dt * 16000)));
            mic->feed(std::vector<std::int16_t>(take.begin() + std::ptrdiff_t(fed), take.begin() + std::ptrdiff_t(fed + count)));
            fed += count;
        });
        recorder.stop();
    }
    Clock::install(nullptr);
    return cuts;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double minutes = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 6;
    QTemporaryDir dir;

    // The take: the sentences over and over, a pause of 0.1 to 0.7 s after each, and a hiss
    // of about -71 dBFS under all of it, as a quiet room gives.
    std::vector<std::vector<std::int16_t>> spoken;
    for (const QString& sentence : sentences) {
        const QString path = dir.filePath("sentence.wav");
        if (!AudioFixtures::speak(sentence, path)) qFatal("flite could not speak \"%s\"", qPrintable(sentence));
        spoken.push_back(WavSamples::read(path).samples);
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<double> pause(0.1, 0.7);
    std::uniform_int_distribution<int> hiss(-16, 16);
    std::vector<std::int16_t> take;
    for (std::size_t i = 0; double(take.size()) < minutes * 60 * 16000; ++i) {
        const auto& sentence = spoken[i % spoken.size()];
        take.insert(take.end(), sentence.begin(), sentence.end());
        take.insert(take.end(), std::size_t(pause(random) * 16000), 0);
    }
    for (auto& s : take) s = std::int16_t(std::clamp(int(s) + hiss(random), -32768, 32767));
    std::int64_t quiet = 0;
    for (std::size_t at = 0; at + 160 <= take.size(); at += 160) quiet += levelAround(take, std::int64_t(at) + 80) < pauseLevel;
    std::printf("take: %.1f s of speech, %.0f%% of it quieter than %.0f dBFS (pauses)\n\n", double(take.size()) / 16000,
                100.0 * double(quiet) / double(take.size() / 160), pauseLevel);

    for (const double interval : {5.0, 10.0, 20.0}) {
        const std::vector<std::int64_t> cuts = cutsOf(take, interval);
        std::vector<double> early, lengths, levels, anchorLevels;
        std::int64_t previous = 0;
        double worstDrift = 0;
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            const auto nominal = std::int64_t(double(k + 1) * interval * 16000);
            early.push_back(double(nominal - cuts[k]) / 16000);
            worstDrift = std::max(worstDrift, std::abs(early.back()));
            lengths.push_back(double(cuts[k] - previous) / 16000);
            previous = cuts[k];
            levels.push_back(levelAround(take, cuts[k]));
            anchorLevels.push_back(levelAround(take, nominal));
        }
        const auto inPauses = [](const std::vector<double>& values) {
            return 100.0 * double(std::count_if(values.begin(), values.end(), [](double v) { return v < pauseLevel; })) /
                   double(std::max<std::size_t>(1, values.size()));
        };
        std::printf("every %.0f s: %zu cuts\n", interval, cuts.size());
        std::printf("  before its time: mean %.3f s, median %.3f s, most %.3f s (the beat: cut k within %.3f s of k x %.0f s)\n",
                    mean(early), median(early), *std::max_element(early.begin(), early.end()), worstDrift, interval);
        std::printf("  chunk lengths: mean %.3f s (cadence), shortest %.3f s, longest %.3f s\n", mean(lengths),
                    *std::min_element(lengths.begin(), lengths.end()), *std::max_element(lengths.begin(), lengths.end()));
        std::printf("  level where cut: median %.1f dBFS, %.0f%% in a pause\n", median(levels), inPauses(levels));
        std::printf("  anchor, cut at the interval: median %.1f dBFS, %.0f%% in a pause\n\n", median(anchorLevels), inPauses(anchorLevels));
    }

    // The main thread's work at each cut: copying the last 1.5 s out of the stream and choosing
    // where in it to cut. Beside it, the capture thread's work for the same 1.5 s of audio.
    FakeMicrophone* mic = nullptr;
    const auto capture = FakeMicrophone::capture(mic);
    auto recorder = capture->makeRecorder(dir.filePath("cost.wav"));
    if (!recorder || !(*recorder)->record()) qFatal("the fake microphone did not start");
    const std::vector<std::int16_t> window(take.begin(), take.begin() + PauseCut::windowSamples);
    constexpr int rounds = 400;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        for (std::size_t at = 0; at < window.size(); at += 320)
            mic->feed(std::vector<std::int16_t>(window.begin() + std::ptrdiff_t(at), window.begin() + std::ptrdiff_t(at + 320)));
    const double feedMicros = double(timer.nsecsElapsed()) / 1000 / rounds;
    timer.restart();
    for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(PauseCut::cutOffset(capture->recentSamples(PauseCut::windowSamples).samples));
    const double cutMicros = double(timer.nsecsElapsed()) / 1000 / rounds;
    (*recorder)->stop();
    std::printf("choosing a cut: %.1f us on the main thread (the recent 1.5 s copied and searched), once per chunk\n", cutMicros);
    std::printf("anchor, the capture thread writing those 1.5 s to a chunk file in 20 ms deliveries: %.1f us; ratio %.2f\n",
                feedMicros, cutMicros / feedMicros);
    return 0;
}
