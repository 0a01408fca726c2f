#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "tools/levelgen/BoardMaker.h"
#include "tools/levelsearch/Search.h"

namespace cw::levelgen {

using levelsearch::Machine;
// Unit kind → the most of it a machine may hold.
using Kinds = std::map<std::string, int>;

// Looks for a solving machine by local search: from a random machine (or a given one), it
// tries one small change at a time (move, turn, flip, reorder, change the kind of one unit, add
// or drop one) and keeps a change that does not make the run worse. Better is more cells
// collected, then a cell nearer the collector. Starts afresh when a climb stalls.
class Climber {
public:
    struct Settings {
        Kinds kinds;
        int minUnits = 1, maxUnits = 3;
        int restarts = 4;
        int steps = 300;  // changes tried per climb
    };

    Climber(levelsearch::Judge& judge, const LevelScene::Level& level, Settings settings,
            std::mt19937_64& random);

    // A machine solving the level at the fastest speed, if one was found. An empty `start`
    // begins from random machines.
    std::optional<Machine> climb(const Machine& start = {});
    Machine randomMachine(int units);
    std::uint64_t runs() const { return runs_; }

private:
    static constexpr int kSolved = 1 << 30;

    int score(const Machine& machine);
    Machine changed(const Machine& machine);
    bool addUnit(Machine& machine);
    bool changeKind(Machine& machine, std::size_t i);
    LevelScene::Unit unitOf(const std::string& kind, Place at);
    std::optional<Place> freePlace(const Machine& machine);
    std::optional<std::string> kindWithRoom(const Machine& machine, const std::string& besides);
    int pick(int from, int to);

    levelsearch::Judge& judge_;
    const LevelScene::Level& level_;
    Settings settings_;
    std::mt19937_64& random_;
    Board board_;
    std::uint64_t runs_ = 0;
};

// Numbers a machine's units 1, 2, ... in their order.
void numberInOrder(Machine& machine);

}  // namespace cw::levelgen
