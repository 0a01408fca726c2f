#pragma once
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"

namespace cw {

// One headless run of the game's own content, the script given as text.
struct Scripted {
    int status = -1;
    std::vector<nlohmann::json> dumps;  // stdout, one JSON value per line
    std::string err;

    static Scripted run(const std::vector<std::string>& args, const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        Scripted run;
        run.status = runHeadless(args, in, out, err);
        run.err = err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            run.dumps.push_back(nlohmann::json::parse(line));
        return run;
    }

    // The lines the game said on screen, from a `dump log`.
    static std::vector<std::string> screenLines(const nlohmann::json& log) {
        std::vector<std::string> out;
        const std::string prefix = "on screen: ";
        for (const nlohmann::json& line : log["log"])
            if (line.get<std::string>().starts_with(prefix))
                out.push_back(line.get<std::string>().substr(prefix.size()));
        return out;
    }
};

}  // namespace cw
