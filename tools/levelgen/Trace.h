#pragma once
#include <string>
#include <vector>

#include "tools/levelsearch/Search.h"

namespace cw::levelgen {

// A level's reference run written out stop by stop, for a person reading a candidate: after
// each action, every unit's place, facing and polarity, and every cell's place.
class Trace {
public:
    // Runs the reference at speed 1 on the judge.
    static std::string of(levelsearch::Judge& judge, const LevelScene::Level& level);
    // One stop as the judge reads it ("1|3,7,0r+;|4,7,0"), with the units' kinds in number order.
    static std::string line(const std::string& stop, const levelsearch::Machine& byNumber);
};

}  // namespace cw::levelgen
