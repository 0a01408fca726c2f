#pragma once
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"

// What one headless run in this process gave back.
struct ScriptRun {
    int status = -1;
    std::vector<nlohmann::ordered_json> dumps;  // stdout, one JSON value per line
    std::string err;

    // The driver with these arguments, the script given as text on stdin.
    static ScriptRun run(const std::vector<std::string>& args, const std::string& script,
                         const cw::ScreenshotSaver& screenshot = {},
                         const cw::PictureDrawer& pictures = {}) {
        std::istringstream in(script);
        std::ostringstream out, err;
        ScriptRun run;
        run.status = cw::runHeadless(args, in, out, err, screenshot, pictures);
        run.err = err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            run.dumps.push_back(nlohmann::ordered_json::parse(line));
        return run;
    }

    // The first dump with that key at the top.
    const nlohmann::ordered_json& dump(const std::string& key) const {
        for (const auto& d : dumps)
            if (d.contains(key)) return d;
        throw std::runtime_error("no " + key + " dump in the output");
    }
};
