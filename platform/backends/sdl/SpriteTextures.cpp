#include "platform/backends/sdl/SpriteTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/backends/sdl/Assets.h"
#include "platform/core/Log.h"

namespace cw::sdl {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw AssetError("sprite folder " + folder.string() + " is missing; build the project");
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        throw AssetError(std::string("PNG support unavailable: ") + IMG_GetError());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        auto name = std::filesystem::relative(entry.path(), folder).replace_extension();
        load(renderer, entry.path(), name.generic_string());
    }
}

SpriteTextures::~SpriteTextures() {
    for (auto& [name, sprite] : textures_) SDL_DestroyTexture(sprite.texture);
}

void SpriteTextures::load(SDL_Renderer* renderer, const std::filesystem::path& file,
                          std::string name) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(IMG_Load(file.c_str()),
                                                                   SDL_FreeSurface);
    if (!image) throw AssetError("broken sprite " + file.string() + ": " + IMG_GetError());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image.get());
    if (!texture) throw AssetError("cannot use sprite " + file.string() + ": " + SDL_GetError());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures_[std::move(name)] = {texture, image->w / kPixelsPerUnit, image->h / kPixelsPerUnit};
}

const SpriteTexture* SpriteTextures::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = textures_.find(std::string(name));
    if (it != textures_.end()) return &it->second;
    if (reported_.emplace(name).second) Log::write("no sprite named \"" + std::string(name) + "\"");
    return nullptr;
}

}  // namespace cw::sdl
