/*
 * Finds the folder of built game assets, chooses the sprite density for a screen and checks that
 * sound files exist. The file system is queried with error codes, so an unreadable path counts as
 * absent instead of raising a file system exception.
 */
#include "platform/backends/sdl/Assets.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace cw::sdl {

namespace {

std::filesystem::path executableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // The base path ends in a separator; drop it so that parent_path goes up one folder.
    std::filesystem::path folder = std::filesystem::path(base).parent_path();
    // SDL allocated the string, so it is freed here, after the path has taken its copy.
    SDL_free(base);
    return folder;
}

}  // namespace

void AssetPaths::requireSounds(const std::vector<std::string>& clips) const {
    for (const std::string& clip : clips) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(sound(clip), error))
            throw AssetError("missing sound " + sound(clip).string() + "; build the project");
    }
}

SpriteDensity AssetPaths::spriteDensityFor(int screenWidth) const {
    constexpr float kVisibleWidth = 7.4f;  // world units across a phone-shaped screen
    const float drawn = static_cast<float>(screenWidth) / kVisibleWidth;
    // A 1080-wide screen draws at about 146 pixels a unit, nearer to 160; a 540-wide one at about
    // 73, so half density wins. The midpoint is 116.5, or about 862 pixels of width, and a tie
    // goes to full density.
    const SpriteDensity nearer = std::fabs(drawn - kHalfDensity.pixelsPerUnit) <
                                         std::fabs(drawn - kFullDensity.pixelsPerUnit)
                                     ? kHalfDensity
                                     : kFullDensity;
    std::error_code error;
    return std::filesystem::is_directory(root / nearer.folder, error) ? nearer : kFullDensity;
}

AssetPaths findAssets() {
    const auto here = executableFolder();
    std::vector<std::filesystem::path> places;
    if (!here.empty()) {
        places.push_back(here / "assets");
        places.push_back(here.parent_path() / "assets");
    }
    places.emplace_back(CELLWORK_BUILD_ASSETS);
    std::string tried;
    for (const auto& place : places) {
        std::error_code error;
        // A folder counts only if it holds "Sprites"; an unrelated "assets" folder is passed over.
        if (std::filesystem::is_directory(place / "Sprites", error)) return {place};
        tried += (tried.empty() ? "" : ", ") + place.string();
    }
    throw AssetError("no game assets found (looked in " + tried + "); build the project first");
}

}  // namespace cw::sdl
