// The desktop services' costs: typing, the first recorded sample, the capture's CPU, and the
// cost of one capture fragment. The first three need a display and a sound server
// (run under scripts/with-desktop); without them they are skipped.
#include "platform/SharedCaptureStream.h"
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/PulseSampleSource.h"
#include "platform/linux/XTestSyntheticInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <thread>
#include "BenchMain.h"

namespace {

using namespace std::chrono;

bool haveDisplay() { return !qEnvironmentVariable("DISPLAY").isEmpty(); }

// 200 characters: ASCII, accented letters, symbols no key makes, and emoji.
QString mixedText() {
    const QString piece = QStringLiteral("Crème brûlée → café naïve 😀 ✓ Zürich, 42% done! ");
    QString text;
    while (text.size() < 200) text += piece;
    return text.left(200);
}

void BM_TypeMixed200Characters(benchmark::State& state) {
    if (!haveDisplay()) return state.SkipWithError("no display: run under scripts/with-desktop");
    XTestSyntheticInput input;
    const QString text = mixedText();
    for (auto _ : state) {
        if (auto typed = input.typeText(text); !typed) {
            state.SkipWithError(qPrintable(typed.error().message));
            break;
        }
    }
    state.counters["chars"] = text.size();
}
BENCHMARK(BM_TypeMixed200Characters)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeAscii200Characters(benchmark::State& state) {
    if (!haveDisplay()) return state.SkipWithError("no display: run under scripts/with-desktop");
    XTestSyntheticInput input;
    const QString text = QString(QStringLiteral("The quick brown fox jumps over the lazy dog. ")).repeated(5).left(200);
    for (auto _ : state) {
        if (auto typed = input.typeText(text); !typed) {
            state.SkipWithError(qPrintable(typed.error().message));
            break;
        }
    }
}
BENCHMARK(BM_TypeAscii200Characters)->Unit(benchmark::kMillisecond)->Iterations(3);

// From record() to the first sample in the file, starting the stream (arg 0) or joining a
// stream that already runs, as a chunk rotation does (arg 1).
void BM_RecordToFirstSampleOnDisk(benchmark::State& state) {
    if (!PulseMicrophoneAccess().isAuthorised()) return state.SkipWithError("no sound server: run under scripts/with-desktop");
    QTemporaryDir dir;
    platform::SharedCaptureStream capture(std::make_unique<PulseSampleSource>());
    std::unique_ptr<platform::AudioRecorder> running;
    if (state.range(0) == 1) {
        running = *capture.makeRecorder(dir.filePath("running.wav"));
        running->record();
        std::this_thread::sleep_for(500ms);
    }
    int n = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("take-%1.wav").arg(n++));
        auto recorder = *capture.makeRecorder(path);
        const auto start = steady_clock::now();
        if (!recorder->record()) return state.SkipWithError("the microphone did not start");
        while (QFileInfo(path).size() <= 44 && steady_clock::now() - start < 5s) std::this_thread::sleep_for(100us);
        state.SetIterationTime(duration<double>(steady_clock::now() - start).count());
        recorder->stop();
        QFile::remove(path);
    }
}
BENCHMARK(BM_RecordToFirstSampleOnDisk)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// CPU time of this process per second of recording (user + system), as a percentage of one core.
void BM_CaptureCpuWhileRecording(benchmark::State& state) {
    if (!PulseMicrophoneAccess().isAuthorised()) return state.SkipWithError("no sound server: run under scripts/with-desktop");
    QTemporaryDir dir;
    platform::SharedCaptureStream capture(std::make_unique<PulseSampleSource>());
    auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    double percent = 0;
    for (auto _ : state) {
        auto recorder = *capture.makeRecorder(dir.filePath("cpu.wav"));
        recorder->setMeteringEnabled(true);
        recorder->record();
        std::this_thread::sleep_for(300ms);
        const double cpu0 = cpu();
        const auto wall0 = steady_clock::now();
        // Meter reads at 30 Hz, as the listening session does.
        while (steady_clock::now() - wall0 < 5s) {
            recorder->updateMeters();
            benchmark::DoNotOptimize(recorder->averagePower());
            std::this_thread::sleep_for(33ms);
        }
        percent = 100 * (cpu() - cpu0) / duration<double>(steady_clock::now() - wall0).count();
        recorder->stop();
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_CaptureCpuWhileRecording)->Unit(benchmark::kSecond)->Iterations(1);

// One 20 ms fragment through the stream to two recorders (one metered) and a tap.
class FragmentSource : public platform::SampleSource {
public:
    Result<void> start(Sink sink) override {
        sink_ = std::move(sink);
        return {};
    }
    void stop() override {}
    void push(const std::vector<std::int16_t>& samples) { sink_.samples(samples.data(), samples.size()); }

private:
    Sink sink_;
};

void BM_DeliverOneFragment(benchmark::State& state) {
    QTemporaryDir dir;
    auto source = std::make_unique<FragmentSource>();
    FragmentSource* feed = source.get();
    platform::SharedCaptureStream capture(std::move(source));
    auto a = *capture.makeRecorder(dir.filePath("a.wav"));
    auto b = *capture.makeRecorder(dir.filePath("b.wav"));
    a->setMeteringEnabled(true);
    a->record();
    b->record();
    float sum = 0;
    auto tap = capture.addTap([&](const float* s, std::size_t n) { sum += s[n - 1]; });
    std::vector<std::int16_t> fragment(320);
    for (std::size_t i = 0; i < fragment.size(); ++i) fragment[i] = std::int16_t(i * 37);
    for (auto _ : state) feed->push(fragment);
    benchmark::DoNotOptimize(sum);
    capture.removeTap(*tap);
}
BENCHMARK(BM_DeliverOneFragment)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
