/*
 * Times point queries and contact steps of cw::Physics on one fixed level, with the same point
 * query on bare Box2D beside them as a floor. Each benchmark builds its own Level before its timed
 * loop, so setup stays out of the figures. The two query benchmarks walk the same points in the
 * same order, which makes their times comparable.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Box2DFloor.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace {

// A level as the game builds it: 63 board cells, 30 units, 10 cells.
struct Level {
    cw::World world;
    // Built from world, so it must stay declared after it: members are initialised in declaration
    // order.
    cw::Physics physics{world};
    std::vector<cw::GameObject*> units;

    Level() {
        for (int y = 3; y <= 11; ++y)
            for (int x = 1; x <= 7; ++x) {
                add("GridCell", {float(x), float(y)}, 8).addComponent<cw::BoxCollider>();
                // Numbers the cells row by row, 0 at (1, 3) to 62 at (7, 11). Even n takes a unit
                // until there are 30, the last at n = 58; n = 1, 5, ... 37 takes a circle. Cell
                // (3, 4) has n = 9, hence a circle.
                const int n = (y - 3) * 7 + (x - 1);
                if (n % 2 == 0 && units.size() < 30) {
                    cw::GameObject& unit = add("Pusher", {float(x), float(y)}, 9);
                    unit.addComponent<cw::BoxCollider>().size = {0.8f, 0.8f};
                    units.push_back(&unit);
                } else if (n % 4 == 1 && n < 40) {
                    add("BinaryCell", {float(x), float(y)}, 11)
                        .addComponent<cw::CircleCollider>()
                        .radius = 0.35f;
                }
            }
        world.frame();
    }
    cw::GameObject& add(const char* name, cw::Vec2 at, int layer) {
        cw::GameObject& o = world.create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o;
    }
};

// Points over the board and just beyond it.
std::vector<cw::Vec2> queryPoints() {
    std::vector<cw::Vec2> points;
    for (int y = 2; y <= 12; ++y)
        for (int x = 0; x <= 8; ++x) points.push_back({x + 0.3f, y - 0.2f});
    return points;
}

void BM_PointQuery(benchmark::State& state) {
    Level level;
    const std::vector<cw::Vec2> points = queryPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.physics.query(points[i]));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_PointQuery);

// Its floor: the same shapes in Box2D alone, the same points, QueryAABB and the exact tests.
void BM_PointQueryBox2DFloor(benchmark::State& state) {
    Level level;
    Box2DFloor floor;
    for (auto& o : level.world.objects())
        for (const cw::Collider* c : o->getComponents<cw::Collider>()) floor.add(c->describe());
    floor.step();
    const std::vector<cw::Vec2> points = queryPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.query(points[i]));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_PointQueryBox2DFloor);

// Five units travel back and forth across their neighbours, as carried things do during a run.
void BM_ContactStep(benchmark::State& state) {
    Level level;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 5; ++k) {
            // Picks units 0, 6, 12, 18 and 24, so the level must hold at least 25.
            cw::Transform& t = level.units[static_cast<std::size_t>(k) * 6]->transform();
            const cw::Vec3 p = t.position();
            // The sine is a step, not a place: the steps add up to a swing about 2.8 wide (2 *
            // 0.07 / 0.05) over some 126 frames, and k shifts each unit's phase.
            t.setPosition({p.x + 0.07f * std::sin(frame * 0.05f + k), p.y, 0});
        }
        level.physics.step(level.world);
    }
}
BENCHMARK(BM_ContactStep);

}  // namespace

BENCHMARK_MAIN();
