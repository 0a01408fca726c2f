#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Scripts/LevelScene.h"

namespace cw::levelsearch {

// What to find out about a level.
struct Question {
    int units = 2;       // search every machine of 1 to this many units
    bool minus = false;  // the reference with each unit removed must fail
    bool hints = false;  // no hint alone, nor a pair when there are three or more, solves
    std::optional<std::string> without;  // with this kind's allowance at 0 nothing solves
    int threads = 1;

    // The part of the question that decides the answer, as the cache keys it.
    std::string text() const;
};

// Reads and checks a level file (comments allowed, as the game reads them).
LevelScene::Level readLevel(const std::filesystem::path& file);

// The level's report, one JSON object: the reference run, the search and the asked checks.
nlohmann::json examine(const LevelScene::Level& level, const Question& question,
                       const std::filesystem::path& content);

// Whether the report passes: the reference solves, nothing smaller solves, and every asked
// check holds. The reasons it does not, one a line.
std::string faults(const nlohmann::json& report);

}  // namespace cw::levelsearch
