#pragma once
#include <filesystem>

namespace cw {

class World;

// The SDL backend, loaded from beside the executable on first use.
namespace SdlBackend {

// The game in a window; the process exit status.
int runWindow(int argc, char** argv);
// The headless screenshot; throws std::runtime_error if the backend or the picture fails.
void screenshot(World& world, const std::filesystem::path& file);

}  // namespace SdlBackend
}  // namespace cw
