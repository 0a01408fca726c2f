// The walkthrough scripts in scripts/: each tutorial level followed as its overlays say, headless
// as the driver plays a script, from the selection (level 32, not yet open in a fresh game, is
// entered through --level) to the completion button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"

namespace cw {
namespace {

struct Walkthrough {
    const char* script;
    int level;
    std::vector<std::string> start;  // the driver's flags: none starts on the selection
};

class Walkthroughs : public ::testing::TestWithParam<Walkthrough> {};

TEST_P(Walkthroughs, FollowingTheOverlaysSolvesTheLevel) {
    const Walkthrough& w = GetParam();
    const std::string path = std::string(CELLWORK_TUTORIAL_SCRIPTS) + "/" + w.script;
    std::istringstream in;
    std::ostringstream out, err;
    std::vector<std::string> args = w.start;
    args.insert(args.end(), {"--script", path});
    const int status = runHeadless(args, in, out, err);
    ASSERT_EQ(status, 0) << err.str();
    const auto store = nlohmann::json::parse(out.str())["store"];
    EXPECT_EQ(store["LevelDone" + std::to_string(w.level)], 1) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Tutorials, Walkthroughs,
                         ::testing::Values(Walkthrough{"tutorial1.txt", 1, {}},
                                           Walkthrough{"tutorial2.txt", 2, {}},
                                           Walkthrough{"tutorial3.txt", 32, {"--level", "32"}}),
                         [](const auto& info) {
                             return "Level_" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace cw
