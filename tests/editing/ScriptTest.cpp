// The headless scripts in scripts/, played as the driver plays them: a player's replay that
// solves Level_3, and one that breaks the numbering.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/HeadlessDriver.h"

namespace cw {
namespace {

using nlohmann::json;

// Every dump line of the run, parsed.
std::vector<json> play(const std::string& script) {
    const std::string path = std::string(CELLWORK_EDITING_SCRIPTS) + "/" + script;
    std::istringstream in;
    std::ostringstream out, err;
    const int status = runHeadless({"--scene", "Level_3", "--script", path}, in, out, err);
    // This check does not stop the run, so the dumps are still parsed after a failure. The
    // driver's error text goes into the message.
    EXPECT_EQ(status, 0) << err.str();
    std::vector<json> dumps;
    std::istringstream lines(out.str());
    // Each output line has to be one complete JSON document, since parse throws on anything else.
    for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
    return dumps;
}

// The result points into the scene passed in, so the dumps must outlive it. Null means that no
// object has this path; an inactive object is still found.
const json* object(const json& scene, const std::string& path) {
    for (const json& o : scene["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

int count(const json& scene, const std::string& name) {
    int n = 0;
    // Unlike the lookup by path, this counts active objects only, adding 1 for each match.
    for (const json& o : scene["objects"]) n += o["name"] == name && o["active"] == true;
    return n;
}

bool at(const json& o, float x, float y) {
    return o["x"] == x && o["y"] == y;
}

TEST(Scripts, APlayerSolvesLevel3) {
    // The script dumps three times: the built machine, the solved level and the store.
    const auto dumps = play("solve_level3.txt");
    ASSERT_EQ(dumps.size(), 3u);
    const json& built = dumps[0];
    ASSERT_NE(object(built, "PlayMenu"), nullptr) << "the menu closed, the play bar is back";
    EXPECT_EQ(count(built, "Pusher"), 2);
    const json* feeder = nullptr;
    // Two Pushers share the name, so the one wanted is picked by its cell.
    for (const json& o : built["objects"])
        if (o["name"] == "Pusher" && at(o, 4, 5)) feeder = &o;
    ASSERT_NE(feeder, nullptr);
    EXPECT_EQ((*feeder)["rotation"], 90);

    const json& solved = dumps[1];
    const json* button = object(solved, "LevelComplete/LevelComplete_button");
    ASSERT_NE(button, nullptr) << "four cells collected";
    // The icon menu stays in the scene while hidden, so it is found and its active flag is read.
    EXPECT_EQ((*object(solved, "Icon_menu"))["active"], false);
    EXPECT_EQ(object(solved, "CollisionWarning"), nullptr);

    const json& store = dumps[2]["store"];
    EXPECT_EQ(store["LevelDone3"], 1);
    EXPECT_EQ(store["HintPoints"], 2);
    // This is the feeder checked above: the same cell and the same turn of 90, now as a saved
    // record.
    EXPECT_EQ(store["3 4x5"], "PushPull 90 Red 1 false");
    EXPECT_EQ(store["3 3x7"], "PushPull 0 Red 2 false");
}

TEST(Scripts, ASharedNumberHaltsTheRunWithTheSequenceAlert) {
    const auto dumps = play("sequence_alert.txt");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(count(dumps[0], "SeqWarning"), 1);
    // The first dump is taken while the alert is up, the second after Stop.
    EXPECT_EQ((*object(dumps[0], "Icon_menu"))["active"], false);
    EXPECT_EQ(count(dumps[1], "SeqWarning"), 0) << "Stop reloads the level";
    EXPECT_EQ(count(dumps[1], "Pusher"), 0);
}

}  // namespace
}  // namespace cw
