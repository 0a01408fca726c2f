#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/LevelScene.h"
#include "tools/levelsearch/Judge.h"

namespace cw::levelsearch {

using Machine = std::vector<LevelScene::Unit>;

// What the full search of one machine size found.
struct SizeResult {
    int units = 0;
    std::uint64_t tried = 0;        // machines run
    std::uint64_t solutions = 0;    // of them, solving at the fastest speed and at speed 1
    std::uint64_t undecided = 0;    // given up after Judge::kIdleActions idle actions
    std::vector<Machine> examples;  // the first few solutions, in enumeration order
};

struct SearchResult {
    std::vector<SizeResult> sizes;  // 1 to K units
    std::uint64_t tried() const;
    std::optional<int> shortest() const;
};

// Every unit a palette allows, on every free board position, in every facing and polarity
// (Swapper: every pair of swap points with every sign); the search builds machines of these.
std::vector<LevelScene::Unit> unitChoices(const LevelScene::Level& level);

// Runs every machine of 1 to `maxUnits` units that the palette allows, on `threads` threads,
// each with its own judge. A machine is an ordered choice of units on distinct positions,
// numbered 1, 2, ... in that order: the sequencer only sees the order of the numbers.
//
// One cut, and why it cannot miss a solution: only a Pusher, a Rotator or a Mover changes the
// place of a cell (a Spinner turns it where it lies, an RP or a Switcher moves nothing, a
// Swapper refuses cells), and a cell must leave the generator's place to reach the collector,
// so a machine without one of those three is not run.
SearchResult search(const LevelScene::Level& level, int maxUnits, int threads,
                    const std::filesystem::path& content, std::size_t examples = 5);

// A unit as a level file writes it.
nlohmann::json unitJson(const LevelScene::Unit& unit);

}  // namespace cw::levelsearch
