#pragma once
#include "tools/levelsearch/Search.h"

namespace cw::levelgen {

// Drops the units a solving machine can do without, one at a time, until every unit left is
// needed: the machine without any one of them no longer solves.
class Minimiser {
public:
    // Solved at the fastest play speed and at speed 1.
    static bool solves(levelsearch::Judge& judge, const LevelScene::Level& level,
                       const levelsearch::Machine& machine);
    // The machine with the units it does not need taken out, renumbered in order.
    static levelsearch::Machine minimise(levelsearch::Judge& judge, const LevelScene::Level& level,
                                         levelsearch::Machine machine);
};

}  // namespace cw::levelgen
