/*
 * Loads a folder of PNG files into a name table and hands out textures for them. The constructor
 * picks one of two modes for good: a sprite holds either a ready texture, returned whatever the
 * size asked, or a surface from which texture() makes one texture per pixel size. Those are
 * stamped with the frame number, so endFrame(), called once after a frame's drawing, can free the
 * ones left unused. Sprite pointers from find() are part of the size keys and stay valid until
 * release().
 */
#include "platform/backends/sdl/SpriteTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <utility>

#include "platform/backends/sdl/Assets.h"
#include "platform/core/Log.h"

namespace cw::sdl {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Texture* blendingTexture(SDL_Renderer* renderer, SDL_Surface* image) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const std::filesystem::path& folder,
                               float pixelsPerUnit)
    : renderer_(renderer), pixelsPerUnit_(pixelsPerUnit), resampling_(isSoftware(renderer)) {
    // With an error code, a failed lookup gives false instead of a filesystem exception, so it too
    // ends in the AssetError below.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw AssetError("sprite folder " + folder.string() + " is missing; build the project");
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        throw AssetError(std::string("PNG support unavailable: ") + IMG_GetError());
    // A constructor that throws gets no destructor call, so the sprites loaded so far are released
    // here before the exception goes on.
    try {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
            // A file a/b.png below the folder becomes "a/b", with forward slashes on every
            // platform.
            auto name = std::filesystem::relative(entry.path(), folder).replace_extension();
            load(entry.path(), name.generic_string());
        }
    } catch (...) {
        release();
        throw;
    }
}

SpriteTextures::~SpriteTextures() {
    release();
}

void SpriteTextures::release() {
    for (auto& [key, sized] : sized_)
        if (sized.texture) SDL_DestroyTexture(sized.texture);
    for (auto& [name, sprite] : sprites_) {
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
        if (sprite.image) SDL_FreeSurface(sprite.image);
    }
    sized_.clear();
    sprites_.clear();
}

void SpriteTextures::load(const std::filesystem::path& file, std::string name) {
    SurfacePtr loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (!loaded) throw AssetError("broken sprite " + file.string() + ": " + IMG_GetError());
    // One pixel layout for every picture, so that resampling and blits take the fast paths.
    SurfacePtr image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                     SDL_FreeSurface);
    if (!image) throw AssetError("cannot use sprite " + file.string() + ": " + SDL_GetError());
    const int w = image->w, h = image->h;
    Sprite sprite{nullptr, nullptr, w, h, w / pixelsPerUnit_, h / pixelsPerUnit_};
    // Resampled, a sprite is drawn only at the sizes made from its picture.
    if (resampling_) {
        // Ownership passes to the table here; release() frees the surface.
        sprite.image = image.release();
    } else if (!(sprite.texture = blendingTexture(renderer_, image.get()))) {
        throw AssetError("cannot use sprite " + file.string() + ": " + SDL_GetError());
    }
    sprites_[std::move(name)] = sprite;
}

const Sprite* SpriteTextures::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return &it->second;
    // The insertion succeeds only the first time, so a name looked up every frame gives one log
    // line.
    if (reported_.emplace(name).second) Log::write("no sprite named \"" + std::string(name) + "\"");
    return nullptr;
}

SDL_Texture* SpriteTextures::texture(const Sprite& sprite, int width, int height) {
    if (!sprite.image) return sprite.texture;
    auto [it, added] = sized_.try_emplace(SizeKey{&sprite, width, height}, Resampled{});
    // Stamped one frame back so that the next line counts it as newly used; in frame 0 the stamp
    // wraps to the largest value, which still differs from 0. A null from resample() is kept too,
    // so a failing size is not retried while it is drawn every frame.
    if (added) it->second = {resample(sprite, width, height), frame_ - 1};
    if (it->second.lastUsed != frame_) ++usedThisFrame_;
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* SpriteTextures::resample(const Sprite& sprite, int width, int height) {
    if (width == sprite.pixelWidth && height == sprite.pixelHeight)
        return blendingTexture(renderer_, sprite.image);
    SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                     SDL_FreeSurface);
    if (!sized || SDL_SoftStretchLinear(sprite.image, nullptr, sized.get(), nullptr) != 0)
        return nullptr;
    return blendingTexture(renderer_, sized.get());
}

void SpriteTextures::endFrame() {
    // Most frames draw what the previous one did: nothing to free, no pass over the pictures.
    if (std::exchange(usedThisFrame_, 0) != sized_.size())
        std::erase_if(sized_, [this](auto& item) {
            // With 5 textures kept and 4 used the counts differ, and the one with an older stamp
            // goes.
            if (item.second.lastUsed == frame_) return false;
            if (item.second.texture) SDL_DestroyTexture(item.second.texture);
            return true;
        });
    ++frame_;
}

}  // namespace cw::sdl
