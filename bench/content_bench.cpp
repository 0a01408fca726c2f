// Instantiating a unit-sized template: 13 objects, 8 components with a few fields each,
// references inside. Placing units on the board does this once per unit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Content.h"
#include "platform/core/World.h"
#include "tests/content/TestComponents.h"

namespace {

// The root has nine children, and Grabber, Head and Tail lie below them: 1 + 9 + 3 = 13 objects.
// Two components sit on the root and one each on Grabber, Marker, Body, Number, Error and Shadow,
// which makes 8.
const char* const kUnit = R"({
  "tag": "Unit", "layer": 9,
  "components": [
    { "type": "Gauge", "count": 7, "label": "unit", "steps": [1, 2], "tint": "#ff0000" },
    { "type": "Link", "target": "Holder/Grabber", "gauge": "", "chain": ["Holder", "Marker"] }
  ],
  "children": [
    { "name": "Holder", "position": [1, 0], "children": [
      { "name": "Grabber", "components": [ { "type": "Link", "target": "", "gauge": "" } ] } ] },
    { "name": "Marker", "position": [1, 0], "components": [ { "type": "Gauge", "count": 1, "armed": true } ] },
    { "name": "MarkerPull", "position": [2, 0], "active": false },
    { "name": "Body", "components": [ { "type": "Gauge", "tint": [0, 1, 0], "speed": 2 } ] },
    { "name": "Number", "components": [ { "type": "Gauge", "label": "1", "offset": [0, 0.3] } ] },
    { "name": "Outline", "scale": [1.1, 1.1], "active": false },
    { "name": "Error", "active": false, "components": [ { "type": "Gauge", "count": 2 } ] },
    { "name": "Arrow", "rotation": 90, "children": [ { "name": "Head" }, { "name": "Tail" } ] },
    { "name": "Shadow", "position": [0.1, -0.1], "components": [ { "type": "Gauge", "count": 0 } ] }
  ]
})";

// The same unit one level down, so that every reference goes through a placed copy.
const char* const kSlot =
    R"({ "children": [ { "template": "Prefabs/Unit", "name": "Unit", "position": [3, 4] } ] })";

// Owns a temporary content folder holding both templates, from construction to destruction.
class BenchContent {
public:
    BenchContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cw-bench-XXXXXX").string();
        // A throw here skips the destructor, which is fine because no folder exists yet.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "Prefabs");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a template is loaded from it.
        std::ofstream(root_ / "Prefabs/Unit.json") << kUnit;
        std::ofstream(root_ / "Prefabs/Slot.json") << kSlot;
    }
    ~BenchContent() {
        // The overload taking an error code reports a failed removal without throwing; an
        // exception leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Shared body of both benchmarks, which differ only in the template they name. The template is
// loaded once before the loop, so reading its file is not timed.
void instantiateRepeatedly(benchmark::State& state, const char* resourcePath) {
    registerTestComponents();
    // Declared before the content that reads from it, so the folder is deleted last.
    BenchContent folder;
    cw::Content content(folder.root());
    const cw::TemplatePtr unit = content.loadTemplate(resourcePath);
    cw::World world;
    int built = 0;
    for (auto _ : state) {
        // Passing the address to DoNotOptimize keeps the compiler from treating the result as
        // unused.
        benchmark::DoNotOptimize(&world.instantiate(*unit));
        // Counting before the test puts the first clearing after the 256th copy. For the plain
        // unit that bounds the world at 256 × 13 = 3,328 objects.
        if (++built % 256 == 0) {
            // Keep the world small; clearing it is not what is measured.
            state.PauseTiming();
            // Only objects without a parent are destroyed here; the rest belong to their
            // hierarchies.
            for (auto& o : world.objects())
                if (!o->transform().parent()) o->destroy();
            world.frame();
            state.ResumeTiming();
        }
    }
    // Taken from the template's node list, so it describes one copy however many were built.
    state.counters["objects"] = static_cast<double>(unit->nodes.size());
}

void BM_InstantiateUnit(benchmark::State& state) {
    instantiateRepeatedly(state, "Prefabs/Unit");
}
void BM_InstantiatePlacedUnit(benchmark::State& state) {
    instantiateRepeatedly(state, "Prefabs/Slot");
}

BENCHMARK(BM_InstantiateUnit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiatePlacedUnit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
