// Face bakes at both grids, for busy and still faces, and one rig tick without a scene.
#include "bot/RealityKitRig.h"
#include "bot/face/PixelFaceBaker.h"
#include "support/bot/ManualClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void bakeFace(benchmark::State& state, PixelFace::Face face) {
    FaceBakeInput input;
    input.face = face;
    input.cols = int(state.range(0));
    input.tint = input.warm = {0.824, 0.933, 1.0, 1};
    PixelFaceBaker::bake(input);  // warm the sprite cache and the scratch masks
    double t = 0;
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        input.t = t;
        t += 1.0 / 22;
        benchmark::DoNotOptimize(PixelFaceBaker::bake(input));
    }
    const double perBake = (threadCpuSeconds() - cpuStart) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["cpu_ms_per_bake"] = perBake * 1000;
    state.counters["core_pct_at_22_per_s"] = perBake * 22 * 100;
}

void BM_FaceBake_galaxy(benchmark::State& s) { bakeFace(s, PixelFace::Face::galaxy); }
void BM_FaceBake_frost(benchmark::State& s) { bakeFace(s, PixelFace::Face::frost); }
void BM_FaceBake_bored(benchmark::State& s) { bakeFace(s, PixelFace::Face::bored); }
BENCHMARK(BM_FaceBake_galaxy)->Arg(44)->Arg(38)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceBake_frost)->Arg(44)->Arg(38)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceBake_bored)->Arg(44)->Arg(38)->Unit(benchmark::kMillisecond);

void BM_RigTick(benchmark::State& state) {
    auto clock = std::make_shared<ManualClock>();
    Clock::install(clock);
    {
        RealityKitRig rig;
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
