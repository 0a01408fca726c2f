/*
 * Turns a kept level's measurements into a JSON record and into a sort key for difficulty.
 */
#include "tools/levelgen/Candidate.h"

#include <tuple>

namespace cw::levelgen {

nlohmann::json Candidate::figures() const {
    nlohmann::json counts = nlohmann::json::object();
    for (const levelsearch::SizeResult& s : proof.search.sizes)
        counts[std::to_string(s.units)] = s.solutions;
    nlohmann::json kinds = nlohmann::json::array();
    for (const LevelScene::Unit& u : level.solution) kinds.push_back(u.kind);
    return {{"file", file.string()},
            {"attempt", attempt},
            {"units", level.solution.size()},
            {"actions", level.reference ? level.reference->cycles : 0},
            {"kinds", kinds},
            {"palette", level.palette},
            {"solution_counts", counts},
            {"machines_tried", proof.search.tried()},
            {"obstacles_added", proof.obstaclesAdded},
            {"climb_runs", climbRuns},
            {"seconds", seconds}};
}

// A size with no entry in the search gives 0, as for a three-unit reference when the prover
// searched only up to two.
std::uint64_t Candidate::shortestSolutions() const {
    for (const levelsearch::SizeResult& s : proof.search.sizes)
        if (s.units == static_cast<int>(level.solution.size())) return s.solutions;
    return 0;
}

bool Candidate::easier(const Candidate& a, const Candidate& b) {
    const auto key = [](const Candidate& c) {
        // Tuples compare from left to right. The complement makes more solutions a smaller key: ~5
        // is less than ~2, and a count of 0 becomes the largest value and sorts last. The attempt
        // index breaks the remaining ties.
        return std::make_tuple(c.level.solution.size(),
                               c.level.reference ? c.level.reference->cycles : 0,
                               ~c.shortestSolutions(), c.attempt);
    };
    return key(a) < key(b);
}

}  // namespace cw::levelgen
