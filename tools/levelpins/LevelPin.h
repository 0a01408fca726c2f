#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/LevelScene.h"

namespace cw {

class World;

// The determinism pin of a level: a hash of every unit's and cell's position and rotation at
// the frame the level's reference solution collects its fourth cell. A change that alters any
// run of a solution changes its pin, so the level check sees it at once.
namespace LevelPin {

struct Run {
    bool solved = false;
    std::string pin;  // 16 hex digits, when solved
    std::string why;  // what went wrong, when not
};

// Plays the level's solution as the level check does: the game headless, 1/60 s frames, time
// scale 1, the board the solution leaves, Play pressed, until the fourth cell or an error.
Run solve(const LevelScene::Level& level, const std::filesystem::path& content);

// The hash of the units and cells of the world as they stand now.
std::string of(World& world);

// The level file's text with its "pin" set to that value: replaced where there is one, else
// on a line of its own after "number". Everything else is kept as written.
std::string written(const std::string& fileText, const std::string& pin);

// The level numbers of the files in a folder of level files, in order.
std::vector<int> levelsIn(const std::filesystem::path& folder);

}  // namespace LevelPin
}  // namespace cw
