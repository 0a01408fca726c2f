#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "tests/app/FixtureComponents.h"
#include "tests/support/HeadlessScript.h"
#include "tests/support/TempFolder.h"

namespace apptest {

using RunResult = ScriptRun;

// Runs the driver in this process on the test content, the script given as text on stdin.
inline RunResult runHeadless(const std::string& script, std::vector<std::string> args = {}) {
    registerFixtureComponents();
    args.insert(args.begin(), {"--content", CELLWORK_APP_FIXTURES, "--screen", "1000x1000"});
    return ScriptRun::run(args, script);
}

}  // namespace apptest
