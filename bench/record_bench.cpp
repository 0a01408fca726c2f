#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "Scripts/LevelScene.h"
#include "Scripts/MachineCode.h"
#include "Scripts/PlayMenu.h"
#include "app/GameHost.h"
#include "app/RunRecorder.h"
#include "platform/backends/sdl/Offscreen.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"

namespace {

using namespace cw;

// Level 24's reference solution, pasted and running at the fastest speed: nine units of six kinds.
void startBusyRun(GameHost& host) {
    host.start("Level_24");
    const LevelScene::Level level = LevelScene(host.content()).read(24);
    host.clipboard().setText(
        std::get<std::string>(MachineCode::encode(24, MachineCode::machineOf(level.solution))));
    host.input().feedKeys({*Key::parse("ctrl+v")}, 0);
    host.frame();
    host.input().feedKeys({}, 0);
    auto* menu = host.world().findWithTag("MainCamera")->getComponent<PlayMenu>();
    menu->SpeedX4Icons();
    menu->startRun();
    host.world().time().timeScale = 4.5f;
}

// What a recorded run costs the game thread: a game frame, then its picture drawn at 540 px
// wide and handed to the encoder. The encoder's own thread is timed after the loop, when it
// has every frame: its time per frame must stay under 1/30 s to keep up.
void BM_RecordedFrame(benchmark::State& state) {
    GameHost host(GameOptions{});
    startBusyRun(host);
    sdl::Offscreen offscreen(sdl::findAssets());
    RunRecorder recorder([&](World& world, int width, int height) {
        return offscreen.pixels(world, width, height);
    });
    const auto file = std::filesystem::temp_directory_path() / "cellwork_record_bench.gif";
    recorder.start(file);
    std::int64_t frames = 0;
    for (auto _ : state) {
        host.frame();
        recorder.frame(host.world(), 1.f / RunRecorder::kFramesPerSecond);
        ++frames;
    }
    const auto before = std::chrono::steady_clock::now();
    recorder.finish();
    const double tail =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    state.counters["finish ms"] = tail;
    state.counters["bytes a frame"] =
        static_cast<double>(std::filesystem::file_size(file)) / static_cast<double>(frames);
    std::filesystem::remove(file);
}
BENCHMARK(BM_RecordedFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
