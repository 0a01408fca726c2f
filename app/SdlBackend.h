#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace cw {

class World;

// The SDL backend, loaded from beside the executable on first use.
namespace SdlBackend {

// The game in a window; the process exit status.
int runWindow(int argc, char** argv);
// The headless screenshot; throws std::runtime_error if the backend or the picture fails.
void screenshot(World& world, const std::filesystem::path& file);
// A frame of a recording at that size, RGBA; throws std::runtime_error as screenshot does.
std::vector<std::uint8_t> pixels(World& world, int width, int height);

}  // namespace SdlBackend
}  // namespace cw
