// The simulation running continuously: a level with ten units (a machine that collects a cell
// every other round, and five turning Rotators), frame after frame at the headless frame time
// of 1/60 s. The rate counters: simulated seconds (frames of 1/60 s) and game seconds (times
// the time scale) per second of wall time.
#include <benchmark/benchmark.h>

#include "bench/TenUnitLevel.h"

namespace {

using namespace cw;

void BM_TenUnitsRunning(benchmark::State& state) {
    GameHost host{GameOptions{}};
    World& world = host.world();
    RunErrors errors;
    startTenUnitLevel(host, static_cast<float>(state.range(0)) / 10);
    for (int i = 0; i < 600; ++i) world.frame();  // past the first rounds

    std::int64_t frames = 0;
    for (auto _ : state) {
        world.frame();
        ++frames;
    }
    if (errors.count > 0) state.SkipWithError("the run halted");
    const double seconds = static_cast<double>(frames) * world.time().deltaTime;
    state.counters["simulated_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] =
        benchmark::Counter(seconds * world.time().timeScale, benchmark::Counter::kIsRate);
}
// Time scale 1, 3 and 4.5 (in tenths).
BENCHMARK(BM_TenUnitsRunning)->Arg(10)->Arg(30)->Arg(45)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
