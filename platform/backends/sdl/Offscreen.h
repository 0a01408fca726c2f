#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/backends/sdl/Assets.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace cw {
class World;
}

namespace cw::sdl {

class SceneRenderer;

// Draws the world with SDL's software renderer onto a surface of the world's screen size, with
// no display and no window: the headless screenshot, and the renderer's tests.
class Offscreen {
public:
    explicit Offscreen(AssetPaths assets);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // Draws the current frame; throws AssetError for a broken asset. The surface is 32-bit
    // ARGB and lives until the next draw.
    SDL_Surface& draw(World& world);
    // The same at another size: the camera shows as much height, the width follows.
    SDL_Surface& draw(World& world, int width, int height);
    // The frame drawn at that size as 8-bit RGBA, rows top first.
    std::vector<std::uint8_t> pixels(World& world, int width, int height);
    // Draws and writes a PNG; throws std::runtime_error naming the file on failure.
    void save(World& world, const std::filesystem::path& file);
    // The headless screenshot: the build's assets, one picture.
    static void screenshot(World& world, const std::filesystem::path& file);

private:
    void resize(int width, int height);

    AssetPaths assets_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace cw::sdl
