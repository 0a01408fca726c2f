// levelpins [CONTENT]: plays the reference solution of every level of CONTENT/Levels (the
// game's own content by default) and writes each level's determinism pin into its file.
// Prints one line per level; exits 1 if a solution does not solve its level.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameHost.h"
#include "tools/levelpins/LevelPin.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path content = argc > 1 ? fs::path(argv[1]) : cw::GameOptions::builtInContent();
    int failures = 0;
    for (int number : cw::LevelPin::levelsIn(content / "Levels")) {
        const fs::path file = content / "Levels" / ("Level_" + std::to_string(number) + ".json");
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        try {
            const auto level =
                cw::LevelScene::parse(nlohmann::json::parse(text, nullptr, true, true), file);
            if (level.solution.empty()) {
                std::printf("Level_%d: no solution, no pin\n", number);
                continue;
            }
            const cw::LevelPin::Run run = cw::LevelPin::solve(level, content);
            if (!run.solved) {
                std::printf("Level_%d: not solved: %s\n", number, run.why.c_str());
                ++failures;
                continue;
            }
            const bool same = run.pin == level.pin;
            if (!same) std::ofstream(file, std::ios::trunc) << cw::LevelPin::written(text, run.pin);
            std::printf("Level_%d: %s %s\n", number, run.pin.c_str(), same ? "kept" : "written");
        } catch (const std::exception& e) {
            std::printf("Level_%d: %s\n", number, e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
