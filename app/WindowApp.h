#pragma once

namespace cw {

// The game in a window: mouse or touch, sound and music, saves in the user's data folder.
// Returns the process exit status.
int runWindow(int argc, char** argv);

}  // namespace cw
