#pragma once
#include <string>

#include "Scripts/LevelScene.h"

namespace cw::levelgen {

// Writes a level as a level file, laid out as the hand-made ones are: the board a row a line,
// a unit a line. The level's pin and reference figures are written when it has them.
class CandidateFile {
public:
    static std::string text(const LevelScene::Level& level, const std::string& comment);
};

}  // namespace cw::levelgen
