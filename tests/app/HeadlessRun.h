#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "tests/app/FixtureComponents.h"
#include "tests/support/TempFolder.h"

namespace apptest {

// What one headless run gave back.
struct RunResult {
    int status = -1;
    std::vector<nlohmann::ordered_json> dumps;  // stdout, one JSON value per line
    std::string err;

    // The first dump with that key at the top.
    const nlohmann::ordered_json& dump(const std::string& key) const {
        for (const auto& d : dumps)
            if (d.contains(key)) return d;
        throw std::runtime_error("no " + key + " dump in the output");
    }
};

// Runs the driver in this process on the test content, the script given as text on stdin.
inline RunResult runHeadless(const std::string& script, std::vector<std::string> args = {}) {
    registerFixtureComponents();
    args.insert(args.begin(), {"--content", CELLWORK_APP_FIXTURES, "--screen", "1000x1000"});
    std::istringstream in(script);
    std::ostringstream out, err;
    RunResult run;
    run.status = cw::runHeadless(args, in, out, err);
    run.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        run.dumps.push_back(nlohmann::ordered_json::parse(line));
    return run;
}

}  // namespace apptest
