#include "platform/backends/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/core/World.h"

namespace cw::sdl {

Offscreen::Offscreen(AssetPaths assets) : assets_(std::move(assets)) {}

Offscreen::~Offscreen() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::resize(int width, int height) {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("no offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    scene_ = std::make_unique<SceneRenderer>(renderer_, assets_);
}

SDL_Surface& Offscreen::draw(World& world) {
    const Device& device = world.device();
    if (device.screenWidth < 1 || device.screenHeight < 1)
        throw std::runtime_error("cannot draw a screen of " + std::to_string(device.screenWidth) +
                                 " x " + std::to_string(device.screenHeight) + " pixels");
    if (!scene_ || surface_->w != device.screenWidth || surface_->h != device.screenHeight)
        resize(device.screenWidth, device.screenHeight);
    scene_->draw(world);
    SDL_RenderPresent(renderer_);
    return *surface_;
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
