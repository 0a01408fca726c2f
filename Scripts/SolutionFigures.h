#pragma once
#include <optional>
#include <string>

namespace cw {

class Store;

// What a solution cost: the unit actions from the run start to the fourth cell, the units on
// the board, and the seconds of game time (at the speeds it ran). The player's best per level,
// fewest cycles and fewest units each on its own, is kept in the store as "BestCycles<N>" and
// "BestUnits<N>", written only when beaten.
struct SolutionFigures {
    int cycles = 0;
    int units = 0;
    float seconds = 0;

    struct Best {
        std::optional<int> cycles, units;  // none before the level's first solution
    };

    static std::string cyclesKey(int level) { return "BestCycles" + std::to_string(level); }
    static std::string unitsKey(int level) { return "BestUnits" + std::to_string(level); }
    static Best best(Store& store, int level);
    // Stores the figures that beat the best and returns the best as it was before.
    static Best record(Store& store, int level, const SolutionFigures& solution);
    // Whether the player's best beats the reference solution on cycles or on units.
    static bool beatsReference(Store& store, int level, const SolutionFigures& reference);
    // "14 cycles · 3 units · 9.5 s"
    std::string text() const;
    // "14 cycles · 1 unit"
    static std::string cyclesAndUnits(int cycles, int units);
};

}  // namespace cw
