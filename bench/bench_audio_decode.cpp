// Decoding and resampling a 60 s, 48 kHz stereo recording to 16 kHz mono floats, against sox
// doing the same conversion (its time includes starting the process and writing its output).
#include "engines/AudioPCMDecoder.h"
#include "support/engines/AudioFixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "BenchMain.h"

namespace {

QTemporaryDir& dir() {
    static QTemporaryDir d;
    return d;
}

const QString& source() {
    static const QString path = [] {
        const QString p = dir().filePath("60s-48k-stereo.wav");
        AudioFixtures::writeWav(p, 48000, 2, AudioFixtures::tone(60.0, 48000, 2, 330));
        return p;
    }();
    return path;
}

void BM_AudioPCMDecoder(benchmark::State& state) {
    for (auto _ : state) {
        auto samples = AudioPCMDecoder::monoFloat(source(), 16000);
        if (!samples) state.SkipWithError(qPrintable(samples.error().message));
        benchmark::DoNotOptimize(samples);
    }
}

void BM_Sox(benchmark::State& state) {
    const QString out = dir().filePath("sox-out.wav");
    for (auto _ : state) {
        const int rc = QProcess::execute("sox", {source(), "-r", "16000", "-c", "1", "-e", "floating-point", "-b", "32", out});
        if (rc != 0) state.SkipWithError("sox failed");
    }
}

}  // namespace

BENCHMARK(BM_AudioPCMDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sox)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
