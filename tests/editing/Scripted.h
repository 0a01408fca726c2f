#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/HeadlessScript.h"

namespace cw {

// A headless run of the game's own content, and what the game said on screen during it.
struct Scripted : ScriptRun {
    static Scripted run(const std::vector<std::string>& args, const std::string& script,
                        const PictureDrawer& pictures = {}) {
        return {ScriptRun::run(args, script, {}, pictures)};
    }

    // The lines the game said on screen, from a `dump log`.
    static std::vector<std::string> screenLines(const nlohmann::ordered_json& log) {
        std::vector<std::string> out;
        const std::string prefix = "on screen: ";
        for (const auto& line : log["log"])
            if (line.get<std::string>().starts_with(prefix))
                out.push_back(line.get<std::string>().substr(prefix.size()));
        return out;
    }
};

}  // namespace cw
