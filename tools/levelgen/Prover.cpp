/*
 * Checks that a level has no solution smaller than its reference and none without a needed kind,
 * adding obstacles where that helps. The main loop searches, blocks one shortcut and searches
 * again, until no shorter machine is found or it gives up. The check of needed kinds comes after
 * the loop, so it sees the final board.
 */
#include "tools/levelgen/Prover.h"

#include <algorithm>

#include "tools/levelgen/BoardMaker.h"
#include "tools/levelgen/Minimiser.h"

namespace cw::levelgen {

namespace {

bool standsOn(const levelsearch::Machine& machine, int x, int y) {
    return std::any_of(machine.begin(), machine.end(),
                       [&](const LevelScene::Unit& u) { return u.x == x && u.y == y; });
}

}  // namespace

levelsearch::SearchResult Prover::searchUpTo(const LevelScene::Level& level, int units) {
    return levelsearch::search(level, units, threads_, content_);
}

bool Prover::kill(LevelScene::Level& level, const std::vector<levelsearch::Machine>& shortcuts) {
    for (const levelsearch::Machine& shortcut : shortcuts)
        for (const LevelScene::Unit& u : shortcut) {
            if (standsOn(level.solution, u.x, u.y)) continue;
            // The obstacle is tried on a copy, so the level stays as it was unless the reference
            // still solves.
            LevelScene::Level blocked = level;
            Board board(blocked.board);
            board.set({u.x, u.y}, '#');
            blocked.board = board.rows();
            if (!Minimiser::solves(judge_, blocked, blocked.solution)) continue;
            level = std::move(blocked);
            // One obstacle per call is enough, as the caller searches the changed board again.
            return true;
        }
    return false;
}

std::string Prover::solvedWithoutNeed(const LevelScene::Level& level) {
    const int upTo = std::min<int>(kSearched, static_cast<int>(level.solution.size()));
    for (const std::string& kind : need_) {
        LevelScene::Level reduced = level;
        // Only the copy loses the kind, so each needed kind is tested with the others still there.
        reduced.palette[kind] = 0;
        if (searchUpTo(reduced, upTo).shortest()) return "solved without " + kind;
    }
    return "";
}

Proof Prover::prove(LevelScene::Level& level) {
    Proof proof;
    const int size = static_cast<int>(level.solution.size());
    const int upTo = std::min(kSearched, size);
    for (int round = 0;; ++round) {
        proof.search = searchUpTo(level, upTo);
        const std::optional<int> shortest = proof.search.shortest();
        // An equal size is no shortcut. A reference of three units is searched up to two, so any
        // solution found there is shorter.
        if (!shortest || *shortest >= size) break;
        // Entry 0 holds size 1, so size 2 is at index 1.
        const levelsearch::SizeResult& found =
            proof.search.sizes[static_cast<std::size_t>(*shortest - 1)];
        // Rounds count from 0, so a limit of 6 allows six obstacles, and a shortcut found by the
        // seventh search fails the proof. Obstacles already added stay on the board.
        if (round >= rounds_ || !kill(level, found.examples)) {
            proof.why = "a machine of " + std::to_string(*shortest) + " units solves it";
            return proof;
        }
        ++proof.obstaclesAdded;
    }
    proof.why = solvedWithoutNeed(level);
    proof.ok = proof.why.empty();
    return proof;
}

}  // namespace cw::levelgen
