#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/levelgen/Prover.h"

namespace cw::levelgen {

// A level the generator kept, with what it measured.
struct Candidate {
    std::uint64_t attempt = 0;
    LevelScene::Level level;
    Proof proof;
    std::uint64_t climbRuns = 0;  // machines the climb ran before it solved
    double seconds = 0;
    std::filesystem::path file;  // where it was written, once written

    // Its figures as one JSON object: units, actions to the fourth cell, solutions found by
    // size, obstacles added, time taken.
    nlohmann::json figures() const;
    // The solutions of the reference's size the search found (none when it stopped short).
    std::uint64_t shortestSolutions() const;
    // Order by measured difficulty: fewer units, then fewer actions, then more solutions of
    // the reference's size come first.
    static bool easier(const Candidate& a, const Candidate& b);
};

}  // namespace cw::levelgen
