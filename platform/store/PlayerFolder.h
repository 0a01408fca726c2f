#pragma once
#include <filesystem>

namespace cw {

// Where the player's own files go (the levels they make): the user's data folder in the
// window, `--data DIR` headless; empty when there is none.
struct PlayerFolder {
    std::filesystem::path path;
};

}  // namespace cw
