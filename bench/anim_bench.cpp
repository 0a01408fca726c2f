/*
 * Times the animation step alone for thirty objects playing the same looping clip. The clip and
 * its controller are written as JSON to a fresh temporary folder, which the animation reads from.
 * The world is built and given one frame before timing starts, and the folder is removed at the
 * end.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace {

void write(const std::filesystem::path& file, const char* text) {
    // An ofstream does not create missing folders; it would just fail to open, and the text would
    // be lost.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A two-second clip with four tracks on the object and its children, played over and over.
const char* kClip = R"({ "length": 2, "tracks": [
    { "path": "Holder/Grabber", "property": "localPosition", "keys": [[0, [1, 0]], [1, [2, 0]], [2, [1, 0]]] },
    { "property": "rotation", "keys": [[0, 0], [2, 360]] },
    { "path": "Holder", "property": "scale", "keys": [[0, [1, 1]], [1, [1.2, 1.2]], [2, [1, 1]]] },
    { "property": "alpha", "keys": [[0, 1], [1, 0.5], [2, 1]] } ],
    "events": [ { "time": 1, "name": "Halfway" } ] })";
const char* kController = R"({ "default": "Play",
    "states": { "Play": { "clip": "Animations/Clips/Busy" } } })";

// The animation step of a level's 30 animated objects.
void BM_AnimationStep(benchmark::State& state) {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real path afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "cw-anim-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    write(std::filesystem::path(folder) / "Animations/Clips/Busy.json", kClip);
    write(std::filesystem::path(folder) / "Animations/Busy.json", kController);
    {
        // This inner block destroys the animation and the world before their folder is removed.
        cw::registerRenderComponents();
        cw::World world;
        cw::Animation animation(world, folder);
        for (int i = 0; i < 30; ++i) {
            cw::GameObject& unit = world.create("Unit");
            unit.addComponent<cw::SpriteRenderer>();
            // These names and this nesting match the clip's paths "Holder" and "Holder/Grabber".
            cw::GameObject& holder = world.create("Holder", &unit);
            world.create("Grabber", &holder);
            unit.addComponent<cw::Animator>().controller = "Animations/Busy";
        }
        world.frame();
        for (auto _ : state) animation.step(world);
        // Thirty items per iteration make the reported rate one of objects, not of steps.
        state.SetItemsProcessed(state.iterations() * 30);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnimationStep);

}  // namespace

BENCHMARK_MAIN();
