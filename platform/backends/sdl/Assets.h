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

// Where the build put the game's rasterised sprites, synthesised sounds and font.
struct AssetPaths {
    std::filesystem::path root;
    std::filesystem::path sprites() const { return root / "Sprites"; }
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
