#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/levelsearch/Search.h"

namespace cw::levelgen {

// What the proof of a candidate found.
struct Proof {
    bool ok = false;
    std::string why;                   // what failed, when not ok
    levelsearch::SearchResult search;  // the last full search of the small machines
    int obstaclesAdded = 0;
};

// Proves a candidate the way a kept level is proven: no machine smaller than the reference (up
// to two units) solves it, and with any needed kind taken out of the palette nothing up to two
// units (or the reference's size) solves it. A smaller machine that solves is killed, where it
// can be, by an obstacle on a place of it that the reference does not stand on, as long as the
// reference still solves; then the proof starts again.
class Prover {
public:
    Prover(levelsearch::Judge& judge, std::filesystem::path content, int threads,
           std::vector<std::string> need, int rounds = 6)
        : judge_(judge),
          content_(std::move(content)),
          threads_(threads),
          need_(std::move(need)),
          rounds_(rounds) {}

    // May add obstacles to the level's board.
    Proof prove(LevelScene::Level& level);

private:
    static constexpr int kSearched = 2;

    levelsearch::SearchResult searchUpTo(const LevelScene::Level& level, int units);
    // Blocks one place of one of the shortcuts.
    bool kill(LevelScene::Level& level, const std::vector<levelsearch::Machine>& shortcuts);
    std::string solvedWithoutNeed(const LevelScene::Level& level);

    levelsearch::Judge& judge_;
    std::filesystem::path content_;
    int threads_;
    std::vector<std::string> need_;
    int rounds_;
};

}  // namespace cw::levelgen
