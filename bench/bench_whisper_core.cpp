// The whisper.cpp core against whisper.cpp itself, on a scripted model with small.en's real
// dimensions (about 488 MB, generated once into the cache): a request once the model is in
// memory (decoding, a state of its own, inference), a bare whisper_full on a context that keeps
// its state, the cost of one run's state alone, and whisper.cpp's own whisper-cli (built by
// `scripts/fetch-whisper --cli`), all with 2 threads.
#include "engines/AudioPCMDecoder.h"
#include "engines/WhisperModel.h"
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

const WhisperModel& loadedModel() {
    static const std::shared_ptr<const WhisperModel> model = [] {
        auto loaded = WhisperModel::load(modelPath());
        if (!loaded) qFatal("the model does not load: %s", qPrintable(loaded.error().message));
        return *loaded;
    }();
    return *model;
}

WhisperDecoding english() {
    WhisperDecoding decoding;
    decoding.language = QStringLiteral("en");
    return decoding;
}

// A request of the small engine once its model is in memory: decoding the file, a state of
// its own, the inference and the joined text.
void BM_CoreRequest(benchmark::State& state) {
    const QString audio = audioPath(int(state.range(0)));
    const WhisperModel& model = loadedModel();
    auto first = model.transcribeFile(audio, english());
    if (!first) state.SkipWithError(qPrintable(first.error().message));
    for (auto _ : state) {
        auto text = model.transcribeFile(audio, english());
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(qPrintable(first.value_or(QString())));
}

// whisper.cpp as its examples use it: a context that keeps one state, and whisper_full on the
// same samples with the same options.
void BM_BareWhisperFull(benchmark::State& state) {
    auto samples = AudioPCMDecoder::monoFloat(audioPath(int(state.range(0))), 16000).value();
    whisper_context_params contextParams = whisper_context_default_params();
    contextParams.use_gpu = false;
    whisper_context* context = whisper_init_from_file_with_params(QFile::encodeName(modelPath()).constData(), contextParams);
    if (!context) {
        state.SkipWithError("whisper.cpp does not load the model");
        return;
    }
    whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    params.print_progress = false;
    params.print_timestamps = false;
    params.language = "en";
    for (auto _ : state) benchmark::DoNotOptimize(whisper_full(context, params, samples.data(), int(samples.size())));
    whisper_free(context);
}

// What a state of its own adds to every run: making it (caches and compute buffers for the
// model's graphs) and freeing it.
void BM_RunState(benchmark::State& state) {
    whisper_context_params contextParams = whisper_context_default_params();
    contextParams.use_gpu = false;
    whisper_context* context = whisper_init_from_file_with_params_no_state(QFile::encodeName(modelPath()).constData(), contextParams);
    if (!context) {
        state.SkipWithError("whisper.cpp does not load the model");
        return;
    }
    for (auto _ : state) whisper_free_state(whisper_init_state(context));
    whisper_free(context);
}

// What the core adds around whisper.cpp's inference: decoding the file and joining the
// segments. Measured alone, since on a shared machine two runs of the full inference differ
// by more than this.
void BM_CoreOwnWork(benchmark::State& state) {
    const QString audio = audioPath(int(state.range(0)));
    for (auto _ : state) {
        auto samples = AudioPCMDecoder::monoFloat(audio, 16000);
        auto text = WhisperModel::joinSegments({" The scripted model answers."});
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

BENCHMARK(BM_CoreRequest)->Arg(5)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareWhisperFull)->Arg(5)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunState)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreOwnWork)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhisperCli)->Arg(5)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
