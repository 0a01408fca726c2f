#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace cw::sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
};

// Turns text into white textures (tinted when drawn) with the game's font, keeping those drawn
// recently: labels rarely change, so most frames render no glyph at all.
class TextPainter {
public:
    // Throws AssetError when the font file is missing or broken.
    TextPainter(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The text with a line height of about lineHeight pixels; lines break at '\n'. Null for
    // empty text.
    const TextTexture* paint(std::string_view text, int lineHeight);
    // Frees what was not painted since the previous call.
    void endFrame();

private:
    struct Entry {
        TextTexture text;
        std::uint64_t lastUsed = 0;
    };
    TextTexture render(const std::string& text, int lineHeight);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    float pointsPerPixel_ = 1;
    std::uint64_t frame_ = 0;
    std::size_t usedThisFrame_ = 0;  // entries painted since the previous endFrame
    std::unordered_map<std::string, Entry> cache_;
    std::string key_;  // the lookup key, kept to spare an allocation a label a frame
};

}  // namespace cw::sdl
