#include <benchmark/benchmark.h>

#include "platform/core/World.h"

namespace {

// Four kinds of component so that each message lookup walks a different type's table.
template <int Kind>
class Answering : public cw::Component {
public:
    int heard = 0;
    static void declare(cw::TypeBuilder<Answering>& t) {
        t.message("Idle", &Answering::idle).message("Activate", &Answering::activate);
    }
    void idle() {}
    void activate() { ++heard; }
};

class Ticking : public cw::Component {
public:
    int ticks = 0;
    static void declare(cw::TypeBuilder<Ticking>&) {}
    void update() override { ++ticks; }
};

void registerOnce() {
    if (cw::Registry::has<Ticking>()) return;
    cw::Registry::add<Answering<0>>("Answering0");
    cw::Registry::add<Answering<1>>("Answering1");
    cw::Registry::add<Answering<2>>("Answering2");
    cw::Registry::add<Answering<3>>("Answering3");
    cw::Registry::add<Ticking>("Ticking");
}

// "Activate" to a unit-like object below a parent: every one of its four components answers.
void BM_MessageToFourComponents(benchmark::State& state) {
    registerOnce();
    cw::World world;
    cw::GameObject& board = world.create("Board");
    cw::GameObject& unit = world.create("Pusher", &board);
    unit.addComponent<Answering<0>>();
    unit.addComponent<Answering<1>>();
    unit.addComponent<Answering<2>>();
    auto& last = unit.addComponent<Answering<3>>();
    for (auto _ : state) unit.sendMessage("Activate");
    benchmark::DoNotOptimize(last.heard);
}
BENCHMARK(BM_MessageToFourComponents);

// One whole frame over 1,000 active objects, each with one component that updates.
void BM_FrameOfThousandUpdaters(benchmark::State& state) {
    registerOnce();
    cw::World world;
    for (int i = 0; i < 1000; ++i) world.create("Cell").addComponent<Ticking>();
    world.frame();  // the start step runs once, outside the measurement
    for (auto _ : state) world.frame();
    benchmark::DoNotOptimize(world.findFirst<Ticking>()->ticks);
}
BENCHMARK(BM_FrameOfThousandUpdaters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
