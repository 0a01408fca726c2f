/*
 * Renders a world into a memory surface through a software renderer and hands the picture out as a
 * surface, as raw bytes or as a PNG. The surface, its renderer and the scene renderer are made
 * together at the first draw and replaced together when the size changes, so draws at one size
 * share them.
 */
#include "platform/backends/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/core/World.h"

namespace cw::sdl {

Offscreen::Offscreen(AssetPaths assets) : assets_(std::move(assets)) {}

Offscreen::~Offscreen() {
    // The scene's textures belong to the renderer, and the renderer draws into the surface, so
    // they go in that order.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::resize(int width, int height) {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared at once: if making the surface throws, the destructor must not destroy the old
    // renderer again.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("no offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    scene_ = std::make_unique<SceneRenderer>(renderer_, assets_);
}

SDL_Surface& Offscreen::draw(World& world) {
    return draw(world, world.device().screenWidth, world.device().screenHeight);
}

SDL_Surface& Offscreen::draw(World& world, int width, int height) {
    if (width < 1 || height < 1)
        throw std::runtime_error("cannot draw a screen of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    // A resize that failed leaves no scene, so the next draw tries again from the start.
    if (!scene_ || surface_->w != width || surface_->h != height) resize(width, height);
    scene_->draw(world);
    // SDL may queue drawing commands; presenting carries them out, so the surface holds the
    // finished frame.
    SDL_RenderPresent(renderer_);
    return *surface_;
}

std::vector<std::uint8_t> Offscreen::pixels(World& world, int width, int height) {
    SDL_Surface& picture = draw(world, width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
    // Source rows are stepped by the surface's pitch, which may include padding, while the result
    // is packed at four bytes a pixel: 100 x 50 gives 20000 bytes.
    if (SDL_ConvertPixels(width, height, picture.format->format, picture.pixels, picture.pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0)
        throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
    return rgba;
}

void Offscreen::screenshot(World& world, const std::filesystem::path& file) {
    Offscreen(findAssets()).save(world, file);
}

void Offscreen::save(World& world, const std::filesystem::path& file) {
    SDL_Surface& picture = draw(world);
    if (IMG_SavePNG(&picture, file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace cw::sdl
