// Face bakes at both grids, for busy and still faces, and one rig tick without a scene.
#include "bot/BotRig.h"
#include "bot/face/PixelFaceBaker.h"
#include "support/core/FakeClock.h"

#include <benchmark/benchmark.h>

#include <QThreadPool>

#include <algorithm>
#include <ctime>

namespace {

// The whole process's CPU time: the painter may hand large fills to helper threads.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void bakeFace(benchmark::State& state, PixelFace::Face face) {
    FaceBakeInput input;
    input.face = face;
    input.cols = int(state.range(0));
    input.tint = input.warm = {0.824, 0.933, 1.0, 1};
    // As the rig does it: on a thread of the global pool, where the painter keeps every fill on
    // the painting thread, so one bake is one thread's work.
    QThreadPool& pool = *QThreadPool::globalInstance();
    auto bakeOnce = [&pool](const FaceBakeInput& in) {
        pool.start([in] { benchmark::DoNotOptimize(PixelFaceBaker::bake(in)); });
        pool.waitForDone();
    };
    bakeOnce(input);  // warm the sprite cache and the scratch masks
    double t = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        input.t = t;
        t += 1.0 / 22;
        bakeOnce(input);
    }
    const double perBake = (processCpuSeconds() - cpuStart) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["cpu_ms_per_bake"] = perBake * 1000;
    state.counters["core_pct_at_22_per_s"] = perBake * 22 * 100;
}

void BM_FaceBake_galaxy(benchmark::State& s) { bakeFace(s, PixelFace::Face::galaxy); }
void BM_FaceBake_frost(benchmark::State& s) { bakeFace(s, PixelFace::Face::frost); }
void BM_FaceBake_bored(benchmark::State& s) { bakeFace(s, PixelFace::Face::bored); }
BENCHMARK(BM_FaceBake_galaxy)->Arg(44)->Arg(38)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FaceBake_frost)->Arg(44)->Arg(38)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FaceBake_bored)->Arg(44)->Arg(38)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RigTick(benchmark::State& state) {
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 4), QTime(14, 0)));
    Clock::install(clock);
    {
        BotRig rig;
        for (auto _ : state) {
            clock->advance(1.0 / 30);
            rig.tickBehavior();
        }
    }
    Clock::install(nullptr);
}
BENCHMARK(BM_RigTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
