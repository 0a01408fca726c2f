#pragma once
#include <random>
#include <string>
#include <vector>

#include "tools/levelsearch/Search.h"

namespace cw::levelgen {

// Picks a level's hints: each reveals one or two units of the solution, together at most
// about 60% of them, the first holds a unit of the needed kind (the key idea), and no hint
// alone (nor a pair of hints, when there are three or more) solves the level.
class HintMaker {
public:
    static constexpr double kMostShare = 0.6;

    // None when the solution has a single unit or no draw passes.
    static std::vector<LevelScene::Hint> make(levelsearch::Judge& judge,
                                              const LevelScene::Level& level,
                                              const std::vector<std::string>& need,
                                              std::mt19937_64& random);

private:
    static std::vector<LevelScene::Hint> draw(const LevelScene::Level& level,
                                              const std::vector<std::string>& need,
                                              std::mt19937_64& random);
    static bool givesAway(levelsearch::Judge& judge, const LevelScene::Level& level,
                          const std::vector<LevelScene::Hint>& hints);
};

}  // namespace cw::levelgen
