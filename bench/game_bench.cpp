// The simulation running continuously, frame after frame at the headless frame time of 1/60 s:
// a level with ten units (a machine that collects a cell every other round, and five turning
// Rotators), and a board full of units (61). The rate counters: simulated seconds (frames of
// 1/60 s) and game seconds (times the time scale) per second of wall time.
//
// Beside each, its floor: what the same frames ask of the physics (every shape that took part,
// where it stood frame by frame, every point query), recorded from a run and replayed in Box2D
// alone. A frame of the game should cost no more than Box2D's own work for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "Box2DFloor.h"
#include "RunningLevel.h"

#include "platform/physics/Physics.h"

namespace {

using namespace cw;

// Counts the cells a run collects.
struct Collects {
    int count = 0;
    Collects() { EventManager::onCollect.subscribe<&Collects::collect>(this); }
    Collects(const Collects&) = delete;
    Collects& operator=(const Collects&) = delete;
    ~Collects() { EventManager::onCollect.unsubscribe<&Collects::collect>(this); }
    void collect() { ++count; }
};

void run(benchmark::State& state, const char* file) {
    RunningLevel level(file, static_cast<float>(state.range(0)) / 10);
    World& world = level.world();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.frame();
        ++frames;
    }
    if (level.halted()) state.SkipWithError("the run halted");
    const double seconds = static_cast<double>(frames) * world.time().deltaTime;
    state.counters["simulated_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] =
        benchmark::Counter(seconds * world.time().timeScale, benchmark::Counter::kIsRate);
}

// What a stretch of frames asked of the physics: the shapes standing at the start, then frame
// by frame the shapes added, moved and removed before its step, and its point queries.
struct PhysicsLoad {
    struct Change {
        enum class Kind { Add, Move, Remove } kind;
        int slot;
        ShapeDef def;
    };
    struct Frame {
        std::vector<Change> changes;
        std::vector<Vec2> queries;
    };
    std::vector<std::pair<int, ShapeDef>> initial;
    std::vector<Frame> frames;
    std::size_t shapes = 0, moves = 0, queries = 0;
};

bool samePlace(const ShapeDef& a, const ShapeDef& b) {
    return a.kind == b.kind && a.centre == b.centre && a.angle == b.angle &&
           a.halfExtents == b.halfExtents && a.radius == b.radius;
}

// Every collider taking part now, by collider.
std::unordered_map<const Collider*, ShapeDef> shapesOf(World& world) {
    std::unordered_map<const Collider*, ShapeDef> out;
    for (auto& o : world.objects())
        for (const Collider* c : o->getComponents<Collider>())
            if (c->isActiveAndEnabled()) {
                const ShapeDef def = c->describe();
                if (def.valid()) out.emplace(c, def);
            }
    return out;
}

PhysicsLoad record(const char* file, int frames) {
    RunningLevel level(file, 1);
    World& world = level.world();
    PhysicsLoad load;
    std::vector<Vec2> queries;
    world.get<Physics>().tapQueries([&](Vec2 p) { queries.push_back(p); });
    std::unordered_map<const Collider*, std::pair<int, ShapeDef>> standing;
    int slots = 0;
    for (auto& [c, def] : shapesOf(world)) {
        standing[c] = {slots, def};
        load.initial.emplace_back(slots++, def);
    }
    std::vector<int> freeSlots;
    for (int f = 0; f < frames; ++f) {
        world.frame();
        PhysicsLoad::Frame frame;
        frame.queries = std::exchange(queries, {});
        const auto now = shapesOf(world);
        for (auto it = standing.begin(); it != standing.end();)
            if (!now.contains(it->first)) {
                frame.changes.push_back({PhysicsLoad::Change::Kind::Remove, it->second.first, {}});
                freeSlots.push_back(it->second.first);
                it = standing.erase(it);
            } else {
                ++it;
            }
        for (auto& [c, def] : now) {
            auto it = standing.find(c);
            if (it == standing.end()) {
                int slot = slots;
                if (freeSlots.empty())
                    ++slots;
                else
                    slot = freeSlots.back(), freeSlots.pop_back();
                standing[c] = {slot, def};
                frame.changes.push_back({PhysicsLoad::Change::Kind::Add, slot, def});
            } else if (!samePlace(it->second.second, def)) {
                it->second.second = def;
                frame.changes.push_back({PhysicsLoad::Change::Kind::Move, it->second.first, def});
                ++load.moves;
            }
        }
        load.queries += frame.queries.size();
        load.frames.push_back(std::move(frame));
    }
    world.get<Physics>().tapQueries({});
    load.shapes = load.initial.size();
    return load;
}

// Box2D standing as the recording began. Slots are handed out in order, as the recording did.
std::unique_ptr<Box2DFloor> startOf(const PhysicsLoad& load) {
    auto floor = std::make_unique<Box2DFloor>();
    for (const auto& [slot, def] : load.initial) floor->add(def);
    floor->step();
    return floor;
}

void replay(benchmark::State& state, const char* file) {
    const PhysicsLoad load = record(file, 3600);
    std::unique_ptr<Box2DFloor> floor = startOf(load);
    std::size_t f = 0;
    int found = 0;
    for (auto _ : state) {
        if (f == load.frames.size()) {  // start over from the recording's first frame
            state.PauseTiming();
            floor = startOf(load);
            f = 0;
            state.ResumeTiming();
        }
        const PhysicsLoad::Frame& frame = load.frames[f++];
        for (const PhysicsLoad::Change& c : frame.changes) switch (c.kind) {
                case PhysicsLoad::Change::Kind::Add:
                    if (floor->add(c.def) != c.slot) state.SkipWithError("slots out of step");
                    break;
                case PhysicsLoad::Change::Kind::Move:
                    floor->move(c.slot, c.def);
                    break;
                case PhysicsLoad::Change::Kind::Remove:
                    floor->remove(c.slot);
                    break;
            }
        found += floor->step();
        for (Vec2 p : frame.queries) found += floor->query(p);
    }
    benchmark::DoNotOptimize(found);
    const auto perFrame = [&](std::size_t n) {
        return static_cast<double>(n) / static_cast<double>(load.frames.size());
    };
    state.counters["shapes"] = static_cast<double>(load.shapes);
    state.counters["moves"] = perFrame(load.moves);
    state.counters["queries"] = perFrame(load.queries);
}

// The level check: every level of the content built with its reference solution and run at
// speed 1 until four cells are collected, one level after the other on one thread.
void BM_EveryLevelSolved(benchmark::State& state) {
    GameHost host{GameOptions{}};
    World& world = host.world();
    std::vector<int> numbers;
    for (const auto& entry :
         std::filesystem::directory_iterator(GameOptions::builtInContent() / "Levels"))
        if (auto n = LevelScene::levelNumber(entry.path().stem().string())) numbers.push_back(*n);
    std::sort(numbers.begin(), numbers.end());
    std::vector<LevelScene::Level> levels;
    for (int number : numbers) levels.push_back(LevelScene(host.content()).read(number));
    for (auto _ : state)
        for (const LevelScene::Level& level : levels) {
            world.setSceneSource([&](const std::string&) {
                return LevelScene(host.content()).build(level, level.solution);
            });
            world.loadSceneNow("Level_" + std::to_string(level.number));
            RunErrors errors;
            Collects collects;
            world.findWithTag("MainCamera")->sendMessage("Play");
            for (int frame = 0; frame < 20000 && collects.count < 4 && errors.count == 0; ++frame)
                world.frame();
            if (collects.count < 4) state.SkipWithError("a level was not solved");
        }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["per_level"] = benchmark::Counter(
        static_cast<double>(levels.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EveryLevelSolved)->Unit(benchmark::kMillisecond);

void BM_TenUnitsRunning(benchmark::State& state) {
    run(state, CELLWORK_BENCH_LEVEL);
}
// Time scale 1, 3 and 4.5 (in tenths).
BENCHMARK(BM_TenUnitsRunning)->Arg(10)->Arg(30)->Arg(45)->Unit(benchmark::kMicrosecond);

void BM_TenUnitsBox2DFloor(benchmark::State& state) {
    replay(state, CELLWORK_BENCH_LEVEL);
}
BENCHMARK(BM_TenUnitsBox2DFloor)->Unit(benchmark::kMicrosecond);

void BM_FullBoardRunning(benchmark::State& state) {
    run(state, CELLWORK_BENCH_FULL_BOARD);
}
BENCHMARK(BM_FullBoardRunning)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_FullBoardBox2DFloor(benchmark::State& state) {
    replay(state, CELLWORK_BENCH_FULL_BOARD);
}
BENCHMARK(BM_FullBoardBox2DFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
