/*
 * Builds one crowded level scene and times the offscreen renderer drawing it at phone size. The
 * scene is filled once, mostly through the sprite and label helpers, and the timed loop then draws
 * that same World again and again. No world frame is run between draws, so the figure holds
 * drawing and no game logic.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backends/sdl/Offscreen.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace {

using namespace cw;

// The name serves twice, as the object's name and as the sprite to draw. Callers pass the position
// in level coordinates for a child as well as for a root.
GameObject& sprite(World& world, const char* name, Vec2 at, int order, GameObject* parent = nullptr,
                   float rotation = 0) {
    GameObject& o = world.create(name, parent);
    o.transform().setPosition(at);
    o.transform().setRotation(rotation);
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = name;
    s.order = order;
    return o;
}

// Sets no position, so the label stays where create() puts a child of its parent.
void label(World& world, GameObject& parent, const std::string& text, float size, int order) {
    GameObject& o = world.create("Label", &parent);
    auto& t = o.addComponent<TextLabel>();
    t.text = text;
    t.size = size;
    t.order = order;
}

// A level in mid-run as the player sees it on a 1080 x 2340 phone: the full 7 x 9 board with
// obstacles, generator and collector, 21 numbered units with their moving parts, cells in
// flight, swapper lines, the palette with its counts and the play bar.
void buildBusyLevel(World& world) {
    world.device().screenWidth = 1080;
    world.device().screenHeight = 2340;
    GameObject& eye = world.create("Main Camera");
    eye.transform().setPosition(Vec3{4, 7, -10});
    // Starting with 3.7f keeps the arithmetic in float; 2340 / 1080 alone would give 2. The result
    // is about 8.02. Taken as half the view's height, it leaves 3.7 either side of x = 4, so 0.3
    // to 7.7, enough for columns 1 to 7.
    eye.addComponent<Camera>().orthographicSize = 3.7f * 2340 / 1080;

    for (int y = 3; y <= 11; ++y)
        for (int x = 1; x <= 7; ++x) sprite(world, "board_cell", {float(x), float(y)}, 0);
    for (int i = 0; i < 6; ++i) sprite(world, "block", {float(1 + i), 11}, 1);
    sprite(world, "generator", {1, 4}, 2);
    sprite(world, "collector", {7, 10}, 2);

    const char* kinds[] = {"unit_pusher", "unit_rotator",  "unit_mover",  "unit_spinner",
                           "unit_rp",     "unit_switcher", "unit_swapper"};
    for (int i = 0; i < 21; ++i) {
        // Integer division makes three rows, y = 4, 6 and 8, with one kind to a column. For i = 9
        // that is a unit_mover at (3, 6) turned by 90 degrees.
        GameObject& unit = sprite(world, kinds[i % 7], {float(1 + i % 7), float(4 + i / 7 * 2)}, 0,
                                  nullptr, 90.f * (i % 4));
        // The group's 10 lies between the board's orders, 0 to 2, and the cells' 20. The parts'
        // own 1, 2 and 4 would otherwise overlap the board's.
        unit.addComponent<SortingGroup>().order = 10;
        sprite(world, "holder", unit.transform().position().xy(), 1, &unit);
        sprite(world, "grabber", unit.transform().position().xy() + Vec2{0.4f, 0}, 2, &unit);
        label(world, unit, std::to_string(i + 1), 0.3f, 4);
    }
    for (int i = 0; i < 8; ++i)
        sprite(world, "cell", {1.5f + i * 0.7f, 5.5f}, 20, nullptr, 45.f * i);
    for (int i = 0; i < 6; ++i) {
        auto& line = world.create("SwapLine").addComponent<LineRenderer>();
        line.start = {1.f + i, 3};
        line.end = {2.f + i, 9};
        line.width = 0.06f;
        line.color = Color::bytes(120, 220, 255);
        line.order = 30;
    }

    GameObject& palette = sprite(world, "palette_bg", {4, 1.2f}, 40);
    for (int i = 0; i < 7; ++i) {
        GameObject& icon = sprite(world, kinds[i], {1.f + i, 1.2f}, 41, &palette);
        label(world, icon, "x" + std::to_string(i % 3 + 1), 0.35f, 42);
    }
    GameObject& bar = sprite(world, "playbar_bg", {4, 13}, 40);
    const char* buttons[] = {"btn_play", "btn_stop", "btn_step", "btn_x2", "btn_menu"};
    for (int i = 0; i < 5; ++i) sprite(world, buttons[i], {1.5f + i * 1.25f, 13}, 41, &bar);
    sprite(world, "progress_2", {4, 12.2f}, 40);
}

void BM_DrawBusyLevelSoftware1080x2340(benchmark::State& state) {
    registerRenderComponents();
    World world;
    buildBusyLevel(world);
    sdl::Offscreen screen(sdl::findAssets());
    screen.draw(world);  // loads sprites and paints the labels once, as the first frame does
    // Passing the address keeps the draw's result in use without copying the picture into the
    // timing.
    for (auto _ : state) benchmark::DoNotOptimize(&screen.draw(world));
}
BENCHMARK(BM_DrawBusyLevelSoftware1080x2340)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
