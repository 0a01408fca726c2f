#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace cw {

// `cellwork --print-code N [--content DIR]`: prints the machine code of level N's reference
// solution, one line, for pasting into the game. `args` are the words after "--print-code".
// Returns 0, or 2 (with the reason on `err`) for a bad argument, a broken level file or a
// solution that has no code.
int printCode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cw
