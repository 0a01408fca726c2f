/*
 * Renders text with one font into white textures and caches them by line height and text. The
 * constructor measures the font once, so that render() can turn a wanted pixel height into a point
 * size. paint() stamps each entry it returns with the current frame, and endFrame(), called once
 * after the frame's drawing, frees entries with an older stamp.
 */
#include "platform/backends/sdl/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/backends/sdl/Assets.h"
#include "platform/core/Log.h"

namespace cw::sdl {

namespace {

constexpr int kMeasureSize = 100;
constexpr int kMaxLineHeight = 1024;  // keeps a runaway label size from allocating gigabytes

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, const std::filesystem::path& fontFile)
    : renderer_(renderer) {
    if (TTF_Init() != 0) throw AssetError(std::string("no text rendering: ") + TTF_GetError());
    font_ = TTF_OpenFont(fontFile.c_str(), kMeasureSize);
    if (!font_) {
        // The destructor will not run after this throw, so the library is shut down here.
        TTF_Quit();
        throw AssetError("broken or missing font " + fontFile.string() + ": " + TTF_GetError());
    }
    // If the font is 125 pixels high at 100 points, this is 0.8, and a 50 pixel line asks for 40
    // points.
    pointsPerPixel_ = static_cast<float>(kMeasureSize) / static_cast<float>(TTF_FontHeight(font_));
}

TextPainter::~TextPainter() {
    for (auto& [key, entry] : cache_)
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
    TTF_CloseFont(font_);
    TTF_Quit();
}

const TextTexture* TextPainter::paint(std::string_view text, int lineHeight) {
    if (text.empty() || lineHeight < 1) return nullptr;
    // Clamped before the key is built, so all larger sizes share one entry.
    lineHeight = std::min(lineHeight, kMaxLineHeight);
    // The height comes first and is all digits, so the first '|' ends it even when the text
    // contains one.
    key_ = std::to_string(lineHeight);
    key_ += '|';
    key_ += text;
    auto it = cache_.find(key_);
    // A text that failed stays cached too, so that it is reported once, not every frame.
    if (it == cache_.end())
        it = cache_.emplace(key_, Entry{render(std::string(text), lineHeight), frame_ - 1}).first;
    if (it->second.lastUsed != frame_) ++usedThisFrame_;
    it->second.lastUsed = frame_;
    // The pointer leads into the cache and holds until an endFrame() that drops the entry.
    return it->second.text.texture ? &it->second.text : nullptr;
}

TextTexture TextPainter::render(const std::string& text, int lineHeight) {
    // At least one point, since a tiny line height can round to 0.
    const int points = std::max(1, static_cast<int>(std::lround(lineHeight * pointsPerPixel_)));
    TTF_SetFontSize(font_, points);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, 0),
        SDL_FreeSurface);
    if (!surface) {
        Log::write("cannot draw the text \"" + text + "\": " + TTF_GetError());
        return {};
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {texture, surface->w, surface->h};
}

void TextPainter::endFrame() {
    // Most frames paint what the previous one did: nothing to free, no pass over the cache.
    if (std::exchange(usedThisFrame_, 0) != cache_.size())
        std::erase_if(cache_, [this](auto& item) {
            if (item.second.lastUsed == frame_) return false;
            if (item.second.text.texture) SDL_DestroyTexture(item.second.text.texture);
            return true;
        });
    ++frame_;
}

}  // namespace cw::sdl
