// The whisper.cpp bridge against whisper.cpp itself, on a scripted model with small.en's real
// dimensions (about 488 MB, generated once into the cache): a bridge request after the first
// (context kept, so decoding + inference only), a bare whisper_full on the same samples, and
// whisper.cpp's own whisper-cli (built by `scripts/fetch-whisper --cli`), all with 2 threads.
#include "engines/AudioPCMDecoder.h"
#include "engines/WhisperBridge.h"
#include "engines/WhisperModelCheck.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/WhisperModelWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <whisper.h>
#include "BenchMain.h"
#include "BenchModels.h"

namespace {

using BenchModels::cacheDir;

const QString& modelPath() { return BenchModels::smallEnModelPath(); }
QString audioPath(int seconds) { return BenchModels::tonePath(seconds); }

QString whisperCli() {
    const QString fromEnv = qEnvironmentVariable("SUSSO_WHISPER_CLI");
    if (!fromEnv.isEmpty()) return fromEnv;
    QProcess fetch;
    fetch.start(QStringLiteral(SUSSO_SOURCE_DIR "/scripts/fetch-whisper"), {"--cli"});
    fetch.waitForFinished(-1);
    return QString::fromUtf8(fetch.readAllStandardOutput()).trimmed();
}

void BM_BridgeRequest(benchmark::State& state) {
    const QString audio = audioPath(int(state.range(0)));
    auto first = WhisperBridge::shared().transcribeBlocking(audio, modelPath(), "en");  // loads the context
    if (!first) state.SkipWithError(qPrintable(first.error().message));
    for (auto _ : state) {
        auto text = WhisperBridge::shared().transcribeBlocking(audio, modelPath(), "en");
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(qPrintable(first.value_or(QString())));
}

void BM_BareWhisperFull(benchmark::State& state) {
    auto samples = AudioPCMDecoder::monoFloat(audioPath(int(state.range(0))), 16000).value();
    auto context = WhisperBridge::shared().acquireContext(modelPath()).value();
    for (auto _ : state) {
        auto text = WhisperBridge::infer(*context, samples, "en");
        benchmark::DoNotOptimize(text);
    }
}

// What the bridge adds around whisper_full on a kept context: the cache look-up, decoding the
// file and joining the segments. Measured alone, since on a shared machine two runs of the
// full inference differ by more than this.
void BM_BridgeOwnWork(benchmark::State& state) {
    const QString audio = audioPath(int(state.range(0)));
    WhisperBridge::shared().acquireContext(modelPath()).value();
    for (auto _ : state) {
        auto context = WhisperBridge::shared().acquireContext(modelPath());
        auto samples = AudioPCMDecoder::monoFloat(audio, 16000);
        auto text = WhisperBridge::joinSegments({" The scripted model answers."});
        benchmark::DoNotOptimize(context);
        benchmark::DoNotOptimize(samples);
        benchmark::DoNotOptimize(text);
    }
}

// The structure walk that every model load pays before whisper.cpp reads the file.
void BM_ModelCheck(benchmark::State& state) {
    for (auto _ : state) {
        auto shape = WhisperModelCheck::inspect(modelPath());
        if (!shape) state.SkipWithError(qPrintable(shape.error().message));
        benchmark::DoNotOptimize(shape);
    }
}

void BM_WhisperCli(benchmark::State& state) {
    static const QString cli = whisperCli();
    if (!QFileInfo(cli).isExecutable()) {
        state.SkipWithError("whisper-cli is not built (scripts/fetch-whisper --cli)");
        return;
    }
    const QString audio = audioPath(int(state.range(0)));
    for (auto _ : state) {
        QProcess process;
        process.start(cli, {"-m", modelPath(), "-f", audio, "-t", "2", "-l", "en", "-nt", "-np"});
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError("whisper-cli failed");
        state.SetLabel(qPrintable(QString::fromUtf8(process.readAllStandardOutput()).trimmed()));
    }
}

}  // namespace

BENCHMARK(BM_BridgeRequest)->Arg(5)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareWhisperFull)->Arg(5)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BridgeOwnWork)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhisperCli)->Arg(5)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
