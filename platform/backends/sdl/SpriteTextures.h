#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace cw::sdl {

// A sprite picture ready to draw, with its size in world units.
struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    float width = 0;
    float height = 0;
};

// Every sprite of the build's assets/Sprites, loaded at once for one renderer. Sprites are
// named by their path below that folder without ".png" ("unit_pusher", "sound_Bar/sound_Bar_04").
class SpriteTextures {
public:
    static constexpr float kPixelsPerUnit = 160;

    // Throws AssetError naming the first file that is missing or cannot be read.
    SpriteTextures(SDL_Renderer* renderer, const std::filesystem::path& folder);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Null for an unknown name, which is logged once.
    const SpriteTexture* find(std::string_view name);
    std::size_t size() const { return textures_.size(); }

private:
    void load(SDL_Renderer* renderer, const std::filesystem::path& file, std::string name);

    std::unordered_map<std::string, SpriteTexture> textures_;
    std::unordered_set<std::string> reported_;
};

}  // namespace cw::sdl
