#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"

namespace cw {

// `cellwork --headless [--store FILE] [--screen WxH] [--scene NAME] [--script FILE|-]
//                      [--content DIR] [--data DIR] [--seed N]`: the game with no window and
// no sound, at a fixed frame time of 1/60 s, driven by a script of pointer actions read from
// FILE (or from `in` for "-", the default). `--data DIR` is the player's folder, where the
// level editor saves. `args` are the words after "--headless". Dumps go to `out`, errors to
// `err`. Returns the exit status: 0 when the script ends or quits, 2 for a bad argument, a bad
// script line (named by its number) or a first scene that cannot be loaded, 1 when the game
// itself fails.
// A `screenshot` line draws with `screenshot`, a `record` line with `pictures`; without them
// they fail as a bad picture would.
int runHeadless(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, const ScreenshotSaver& screenshot = {},
                const PictureDrawer& pictures = {});

}  // namespace cw
