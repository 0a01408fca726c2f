/*
 * Draws random hint sets and returns the first that does not solve the level by itself. A draw
 * orders the solution's indices with needed kinds in front and cuts a limited share of them into
 * groups of one or two. The check then runs the revealed units alone on the judge. Hints hold
 * zero-based indices into the level's solution, so that solution must not be reordered afterwards.
 */
#include "tools/levelgen/HintMaker.h"

#include <algorithm>
#include <set>

namespace cw::levelgen {

namespace {

constexpr int kDraws = 12;

// The set is sorted and free of duplicates, so the units keep their order in the solution. They
// also keep their numbers, gaps included.
levelsearch::Machine revealed(const LevelScene::Level& level, const std::set<int>& places) {
    levelsearch::Machine out;
    for (int i : places) out.push_back(level.solution[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace

std::vector<LevelScene::Hint> HintMaker::draw(const LevelScene::Level& level,
                                              const std::vector<std::string>& need,
                                              std::mt19937_64& random) {
    const int units = static_cast<int>(level.solution.size());
    std::vector<int> order(static_cast<std::size_t>(units));
    for (int i = 0; i < units; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    // The key idea first: a unit of a needed kind.
    std::stable_partition(order.begin(), order.end(), [&](int i) {
        return std::find(need.begin(), need.end(),
                         level.solution[static_cast<std::size_t>(i)].kind) != need.end();
    });
    // Rounds down but shows at least one unit: three units give 1.8, so 1, and four give 2.4, so
    // 2.
    const int shown = std::max(1, static_cast<int>(units * kMostShare));
    std::vector<LevelScene::Hint> hints;
    for (int i = 0; i < shown;) {
        // The draw is capped by what is left. With three to show, a first take of 2 leaves 1 for
        // the next hint.
        const int take = std::min(shown - i, std::uniform_int_distribution<int>(1, 2)(random));
        LevelScene::Hint h;
        h.name = std::string("Hint") + static_cast<char>('A' + hints.size());
        for (int k = 0; k < take; ++k) h.solution.push_back(order[static_cast<std::size_t>(i + k)]);
        std::sort(h.solution.begin(), h.solution.end());
        hints.push_back(std::move(h));
        i += take;
    }
    return hints;
}

bool HintMaker::givesAway(levelsearch::Judge& judge, const LevelScene::Level& level,
                          const std::vector<LevelScene::Hint>& hints) {
    for (std::size_t a = 0; a < hints.size(); ++a)
        for (std::size_t b = a; b < hints.size(); ++b) {
            if (a != b && hints.size() < 3) continue;
            std::set<int> places(hints[a].solution.begin(), hints[a].solution.end());
            places.insert(hints[b].solution.begin(), hints[b].solution.end());
            if (judge.run(level, revealed(level, places), 1.f).solved()) return true;
        }
    return false;
}

std::vector<LevelScene::Hint> HintMaker::make(levelsearch::Judge& judge,
                                              const LevelScene::Level& level,
                                              const std::vector<std::string>& need,
                                              std::mt19937_64& random) {
    if (level.solution.size() < 2) return {};
    // The number of draws is bounded, since a level may have no set of hints that passes.
    for (int i = 0; i < kDraws; ++i) {
        std::vector<LevelScene::Hint> hints = draw(level, need, random);
        if (!givesAway(judge, level, hints)) return hints;
    }
    return {};
}

}  // namespace cw::levelgen
