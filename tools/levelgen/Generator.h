#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/levelgen/BoardMaker.h"
#include "tools/levelgen/Candidate.h"
#include "tools/levelgen/Climber.h"
#include "tools/levelgen/Prover.h"

namespace cw::levelgen {

// Makes candidate levels, each attempt from its own random draw: a board (or the board of a
// level given as the motif), a machine the climber finds on it, the units it does not need
// dropped, board cells under
// every place the run stands on, the palette with decoys, the proof (killing shortcuts with
// obstacles), the hints, the pin and the reference figures. Attempts run on several threads, each
// with its own judge; an attempt's result depends only on the seed and its index.
class Generator {
public:
    struct Options {
        std::filesystem::path content;
        std::filesystem::path out;      // where candidate files go; none written when empty
        Kinds kinds;                    // the kinds a machine may use, and how many of each
        std::vector<std::string> need;  // kinds every candidate's solution must hold
        int minUnits = 1, maxUnits = 3;
        BoardMaker::Size board;
        int decoys = 1;  // palette units beyond the reference's
        int count = 1;   // candidates wanted
        int attempts = 200;
        std::uint64_t seed = 1;
        int threads = 3;
        int number = 1;  // the level number written into each candidate
        int steps = 300, restarts = 4;
        std::optional<LevelScene::Level> from;  // a motif level: its board and its solution
    };

    explicit Generator(Options options) : options_(std::move(options)) {}

    // One attempt, on the calling thread's judge; `why` says why nothing was kept.
    std::optional<Candidate> attempt(levelsearch::Judge& judge, std::uint64_t index,
                                     std::string& why) const;
    // Attempts until `count` candidates are kept, or the attempts run out; the kept ones are
    // the successes of lowest index, written to `out` and returned easiest first.
    std::vector<Candidate> run() const;

private:
    LevelScene::Level startLevel(std::mt19937_64& random) const;
    bool holdsNeeds(const Machine& machine) const;
    std::map<std::string, int> palette(const Machine& machine, std::mt19937_64& random) const;
    bool coverFootprint(levelsearch::Judge& judge, LevelScene::Level& level) const;
    void write(Candidate& candidate) const;

    Options options_;
};

}  // namespace cw::levelgen
