#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "app/WindowGame.h"
#include "platform/core/Log.h"

// The game in its window, as a player starts and watches it: run under a display, such as
// `xvfb-run -s "-screen 0 1280x1400x24" build/release/bench/window_bench`.

namespace {

using namespace cw;

WindowOptions demo() {
    WindowOptions options;
    options.game.store = ":memory:";
    options.demo = true;
    return options;
}

// Resident memory of this process in megabytes.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
    return 0;
}

// Opening the window, loading every asset and the level, and showing its first frame.
void BM_StartToFirstFrameShown(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<WindowGame>(demo());
        game->frame();
        state.PauseTiming();
        game.reset();
        Log::take();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrameShown)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the demonstration machine at work, paced at the target rate as the player
// sees it. CPU is the game's own thread: its frame, drawing calls and presenting.
void BM_WindowFramePlaying(benchmark::State& state) {
    WindowGame game(demo());
    for (int i = 0; i < 60; ++i) game.frame();  // the run has started, labels are painted
    for (auto _ : state) {
        game.frame();
        game.pace();
    }
    state.counters["resident_MB"] = residentMegabytes();
    Log::take();
}
BENCHMARK(BM_WindowFramePlaying)->Unit(benchmark::kMillisecond)->Iterations(600);
// The same counting every thread of the process, including a software GL driver's.
BENCHMARK(BM_WindowFramePlaying)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Name("BM_WindowFramePlaying/process");

// The floor of a frame in the window: one full-screen picture copied and presented, paced as
// the game paces, in a window of the game's size.
void BM_FullScreenBlitFloor(benchmark::State& state) {
    sdl::Window window("Cellwork", WindowGame::kWidth, WindowGame::kHeight);
    SDL_Renderer* renderer = window.renderer();
    const Vec2 size = window.drawableSize();
    SDL_Texture* picture = SDL_CreateTexture(
        renderer, SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer)), SDL_TEXTUREACCESS_TARGET,
        static_cast<int>(size.x), static_cast<int>(size.y));
    sdl::FramePacer pacer;
    for (auto _ : state) {
        window.pollEvents();
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        window.present();
        pacer.waitForNextFrame(60);
    }
    SDL_DestroyTexture(picture);
}
BENCHMARK(BM_FullScreenBlitFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Name("BM_FullScreenBlitFloor/process");

// The floor of an idle frame: the window's events pumped and the frame paced, nothing else.
void BM_PumpAndPaceFloor(benchmark::State& state) {
    sdl::Window window("Cellwork", WindowGame::kWidth, WindowGame::kHeight);
    SDL_RenderPresent(window.renderer());
    sdl::FramePacer pacer;
    for (auto _ : state) {
        window.pollEvents();
        pacer.waitForNextFrame(60);
    }
}
BENCHMARK(BM_PumpAndPaceFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Name("BM_PumpAndPaceFloor/process");

// Waiting for the player, on a level and on the selection screen: nothing moves and no input
// comes, so nothing is drawn.
void BM_WindowFrameIdle(benchmark::State& state) {
    WindowOptions options;
    options.game.store = ":memory:";
    if (state.range(0) != 0) options.level = static_cast<int>(state.range(0));
    WindowGame game(options);
    for (int i = 0; i < 180; ++i) {  // the fade in, the palette's recount, the first cell
        game.frame();
        game.pace();
    }
    for (auto _ : state) {
        game.frame();
        game.pace();
    }
    Log::take();
}
// A plain level (5: no lesson moving on it), and the selection screen (0).
BENCHMARK(BM_WindowFrameIdle)
    ->Arg(5)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Name("BM_WindowFrameIdle/process");

}  // namespace

BENCHMARK_MAIN();
