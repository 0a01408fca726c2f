#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace cw::sdl {

// A build asset that is missing or cannot be read; the message names the file.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The build rasterises every sprite at two densities, in pixels a world unit: about what a
// board position takes on a 1080-wide screen (in "Sprites"), and on a 540-wide one (in
// "Sprites_73"). cmake/Sprites.cmake makes the same two.
struct SpriteDensity {
    float pixelsPerUnit;
    const char* folder;
};
inline constexpr SpriteDensity kFullDensity{160, "Sprites"};
inline constexpr SpriteDensity kHalfDensity{73, "Sprites_73"};

// Where the build put the game's rasterised sprites, synthesised sounds and font.
struct AssetPaths {
    std::filesystem::path root;
    std::filesystem::path sprites() const { return root / kFullDensity.folder; }
    // The density nearest to what a screen of that width in pixels draws at (the camera shows
    // the board's width and a margin), when the assets hold it; else the full one.
    SpriteDensity spriteDensityFor(int screenWidth) const;
    std::filesystem::path sounds() const { return root / "Sounds"; }
    std::filesystem::path font() const { return root / "Fonts" / "GameFont.ttf"; }
    std::filesystem::path sound(const std::string& clip) const {
        return sounds() / (clip + ".wav");
    }
    // Throws AssetError naming the first clip's file that is missing.
    void requireSounds(const std::vector<std::string>& clips) const;
};

// The assets folder beside the executable (or one level up, as in the build tree), else the
// build's own; throws AssetError naming the places tried.
AssetPaths findAssets();

}  // namespace cw::sdl
