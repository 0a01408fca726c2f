#pragma once
#include <random>
#include <string>
#include <vector>

#include "tools/levelgen/Board.h"

namespace cw::levelgen {

// Makes small random boards: a connected blob of board cells grown from one place, the
// generator and the collector on two of them at least two steps apart, and a few obstacles.
// The same random engine state gives the same board.
class BoardMaker {
public:
    struct Size {
        int minCells = 12, maxCells = 20;  // board cells, obstacles, generator and collector
        int maxObstacles = 2;
        int minDistance = 2;  // steps (across plus up) from the generator to the collector
    };

    static Board make(std::mt19937_64& random, const Size& size);

private:
    static Board blob(std::mt19937_64& random, int cells);
    static Place pick(std::mt19937_64& random, const std::vector<Place>& from);
};

}  // namespace cw::levelgen
