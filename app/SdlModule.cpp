// The SDL backend as the executable loads it (libcellwork_sdl.so), only when it opens a window
// or draws a screenshot: a headless run never starts the many libraries SDL brings. The game
// itself it takes from the executable, which exports it.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/WindowApp.h"
#include "platform/backends/sdl/Offscreen.h"

extern "C" int cellwork_run_window(int argc, char** argv) {
    return cw::runWindow(argc, argv);
}

extern "C" void cellwork_screenshot(cw::World& world, const std::filesystem::path& file) {
    cw::sdl::Offscreen::screenshot(world, file);
}

extern "C" void cellwork_draw_pixels(cw::World& world, int width, int height,
                                     std::vector<std::uint8_t>& out) {
    static cw::sdl::Offscreen offscreen(cw::sdl::findAssets());
    out = offscreen.pixels(world, width, height);
}
