#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace cw::sdl {

// A sprite picture as loaded, with its size in world units.
struct Sprite {
    SDL_Texture* texture = nullptr;  // where pictures are drawn stretched
    SDL_Surface* image = nullptr;    // where they are resampled instead
    int pixelWidth = 0;
    int pixelHeight = 0;
    float width = 0;
    float height = 0;
};

// Every sprite of the build's assets/Sprites, loaded at once for one renderer. Sprites are
// named by their path below that folder without ".png" ("unit_pusher", "sound_Bar/sound_Bar_04").
//
// On the software renderer, stretching a picture while blending it costs several times a
// plain blit, so there each sprite is also kept resampled to the pixel sizes drawn lately.
class SpriteTextures {
public:
    // Throws AssetError naming the first file that is missing or cannot be read.
    SpriteTextures(SDL_Renderer* renderer, const std::filesystem::path& folder,
                   float pixelsPerUnit);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Null for an unknown name, which is logged once.
    const Sprite* find(std::string_view name);
    // The texture to draw the sprite with at a size of width x height pixels; null if none can
    // be made.
    SDL_Texture* texture(const Sprite& sprite, int width, int height);
    // Frees the resampled pictures not drawn since the previous call.
    void endFrame();

private:
    struct Resampled {
        SDL_Texture* texture;
        std::uint64_t lastUsed;
    };
    struct SizeKey {
        const Sprite* sprite;
        int width, height;
        friend bool operator==(const SizeKey&, const SizeKey&) = default;
    };
    struct SizeHash {
        std::size_t operator()(const SizeKey& k) const {
            return std::hash<const void*>()(k.sprite) ^ (std::size_t(k.width) << 20) ^
                   std::size_t(k.height);
        }
    };

    // Looks names up without copying them: every sprite drawn is found by name every frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };

    void load(const std::filesystem::path& file, std::string name);
    void release();
    SDL_Texture* resample(const Sprite& sprite, int width, int height);

    SDL_Renderer* renderer_;
    float pixelsPerUnit_;  // of the pictures in the folder
    bool resampling_;
    std::uint64_t frame_ = 0;
    std::size_t usedThisFrame_ = 0;  // resampled pictures drawn since the previous endFrame
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites_;
    std::unordered_map<SizeKey, Resampled, SizeHash> sized_;
    std::unordered_set<std::string> reported_;
};

}  // namespace cw::sdl
