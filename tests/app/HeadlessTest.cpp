/*
 * Feeds scripts to the headless driver inside the test process and checks its exit status, error
 * text and JSON dumps. The test scene's components turn input into results that can be read back:
 * Pad logs presses and counts them in the store, Follower carries the puck, and Probe records
 * frames, screen, a random number and keys. A script therefore has to dump the scene, log or store
 * for its effects to be seen. Errors are expected to give status 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/app/HeadlessRun.h"

using apptest::runHeadless;
using apptest::RunResult;
using Json = nlohmann::ordered_json;

namespace {

// The script must contain "dump log" for this to find anything.
std::vector<std::string> logOf(const RunResult& run) {
    return run.dump("log")["log"].get<std::vector<std::string>>();
}

// The camera stands at the origin, 100 pixels to the unit: Left is at (-2, 1), Right at (2, 1),
// "Far Pad" at (3, -3), the puck at (0, -3).
TEST(Headless, PointerActionsReachTheObjectUnderThePoint) {
    // A pad reacts to the press alone, so "press" followed by "release" counts as much as one tap.
    // That brings Left to 2, while the tap at (0, 1), two units from either pad, counts for
    // neither.
    const RunResult run = runHeadless(
        "tap -2 1\n"
        "tap @Right\n"
        "tap 0 1\n"  // between the pads
        "press @Left\n"
        "release @Left\n"
        "tap @\"Far Pad\"  # a name with a blank\n"
        "dump log\n"
        "dump store\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(logOf(run), (std::vector<std::string>{"Left pressed", "Right pressed", "Left pressed",
                                                    "Far Pad pressed"}));
    const Json& store = run.dump("store")["store"];
    EXPECT_EQ(store["Pad.Left"], 2);
    EXPECT_EQ(store["Pad.Right"], 1);
}

TEST(Headless, EachCommandRunsItsFrames) {
    struct Case {
        const char* script;
        int frames;
    };
    // Time is turned into frames of 1/60 s: 0.5 s is 30, and 0.01 s, less than one frame, still
    // runs one. Dumps and "frames 0" run none.
    const Case cases[] = {
        {"frames 5", 5},           {"seconds 0.5", 30},
        {"seconds 0.01", 1},       {"tap 0 0", 2},
        {"drag 0 0 1 1", 12},      {"press 0 0\nmove 1 1\nrelease 1 1", 3},
        {"frames 1\nframes 0", 1}, {"dump scene\ndump log", 0},
    };
    for (const Case& c : cases) {
        const RunResult run = runHeadless(std::string(c.script) + "\ndump store\n");
        ASSERT_EQ(run.status, 0) << c.script << ": " << run.err;
        const Json& store = run.dump("store")["store"];
        // Probe writes the count in its update, so after a run without frames the key is absent
        // and the default 0 stands in.
        EXPECT_EQ(store.value("frames", 0), c.frames) << c.script;
    }
}

TEST(Headless, DragCarriesAlongAndReleaseLetsGo) {
    const RunResult dragged = runHeadless("drag @Puck 3 2\ndump scene\ndump log\n");
    ASSERT_EQ(dragged.status, 0) << dragged.err;
    // The puck is the sixth object in the scene's order; the name is checked first in case that
    // order changes.
    const Json& puck = dragged.dump("scene")["objects"][5];
    EXPECT_EQ(puck["name"], "Puck");
    EXPECT_EQ(puck["x"], 3.0);
    EXPECT_EQ(puck["y"], 2.0);
    // Follower logs on release, so a single entry shows one unbroken carry.
    EXPECT_EQ(logOf(dragged), (std::vector<std::string>{"put down"}));

    const RunResult moved = runHeadless("press @Puck\nmove 1 -1\nrelease 2 2\ndump scene\n");
    ASSERT_EQ(moved.status, 0) << moved.err;
    const Json& after = moved.dump("scene")["objects"][5];
    // Follower moves its object only while the pointer is held, so the puck stays where "move"
    // left it and does not jump to the release point (2, 2).
    EXPECT_EQ(after["x"], 1.0);
    EXPECT_EQ(after["y"], -1.0);
}

TEST(Headless, SceneDumpListsEveryObjectParentsFirst) {
    const RunResult run = runHeadless("dump scene\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    // Positions are in world space: Board is at y 1 and its child Left also reads y 1, the point
    // where a tap hits it. The inactive object is listed too. Json keeps keys in written order, so
    // expected spells out their order as well.
    const Json expected = Json::parse(R"({"scene": "Boot", "objects": [
      {"path": "Main Camera", "name": "Main Camera", "tag": "MainCamera", "layer": 0,
       "active": true, "x": 0.0, "y": 0.0, "rotation": 0.0},
      {"path": "Board", "name": "Board", "tag": "Untagged", "layer": 0, "active": true,
       "x": 0.0, "y": 1.0, "rotation": 0.0},
      {"path": "Board/Left", "name": "Left", "tag": "Pad", "layer": 13, "active": true,
       "x": -2.0, "y": 1.0, "rotation": 0.0},
      {"path": "Board/Right", "name": "Right", "tag": "Pad", "layer": 13, "active": true,
       "x": 2.0, "y": 1.0, "rotation": 0.0},
      {"path": "Board/Far Pad", "name": "Far Pad", "tag": "Untagged", "layer": 0, "active": true,
       "x": 3.0, "y": -3.0, "rotation": 0.0},
      {"path": "Puck", "name": "Puck", "tag": "Untagged", "layer": 0, "active": true,
       "x": 0.0, "y": -3.0, "rotation": 270.0},
      {"path": "Hidden", "name": "Hidden", "tag": "Untagged", "layer": 0, "active": false,
       "x": 0.1, "y": 0.25, "rotation": 0.0}]})");
    EXPECT_EQ(run.dumps[0], expected) << run.dumps[0].dump(2);
}

TEST(Headless, StoreAndLogDumps) {
    const RunResult run = runHeadless("tap @Left\ndump store\ndump log\ndump log\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    // The random number is copied from the dump into the expected text, so the comparison pins
    // down the other values and the set of keys. The count of 2 frames comes from the tap.
    const Json& store = run.dumps[0]["store"];
    // Sorted by key; integers as numbers, strings as strings.
    EXPECT_EQ(store, Json::parse(R"({"Pad.Left": 1, "frames": 2, "random": )" +
                                 store["random"].dump() + R"(, "screen": "1000x1000"})"));
    EXPECT_EQ(run.dumps[1], Json::parse(R"({"log": ["Left pressed"]})"));
    EXPECT_EQ(run.dumps[2], Json::parse(R"({"log": []})"));  // only what came since
}

TEST(Headless, AKeyIsSeenByOneFrameOnly) {
    // Probe logs a key in each frame that sees it, so a key lasting into a second frame would
    // appear twice.
    const RunResult run = runHeadless("key escape\nkey ctrl+shift+z\nframes 1\ndump log\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0], Json::parse(R"({"log": ["key escape", "key ctrl+shift+z"]})"));
}

TEST(Headless, BadLineStopsTheRunNamingIt) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Among the less obvious rows, 1e400 is too large for a double, 2.5 is a number but not a
    // whole count, and Hidden exists in the scene but is inactive. Words left over after a
    // complete command are errors too.
    const Case cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"frames many", "bad number \"many\""},
        {"frames -1", "bad frame count"},
        {"frames 2.5", "bad frame count"},
        {"seconds soon", "bad number \"soon\""},
        {"tap", "missing point"},
        {"tap 1", "missing y"},
        {"tap 1e400 0", "bad number"},
        {"drag 1 2", "missing point"},
        {"tap 1 2 3", "unexpected \"3\""},
        {"tap @Nobody", "no active object named \"Nobody\""},
        {"tap @Hidden", "no active object named \"Hidden\""},
        {"drag @Left @Nobody", "no active object named \"Nobody\""},
        {"tap @\"Main Camera", "unclosed quote"},
        {"dump everything", "cannot dump \"everything\""},
        {"screenshot shot.jpg", ".png"},
        {"quit now", "unexpected \"now\""},
        {"key", "missing key name"},
        {"key hyper+x", "bad key \"hyper+x\""},
        {"key ctrl+", "bad key"},
    };
    for (const Case& c : cases) {
        const RunResult run =
            runHeadless("# the header\n\ndump log\n" + std::string(c.line) + "\ndump scene\n");
        EXPECT_EQ(run.status, 2) << c.line;
        // After the store's line, the one line of the error.
        EXPECT_EQ(run.err.rfind("cellwork: store: in memory", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_NE(run.err.find("\nline 4: "), std::string::npos) << c.line << " gave: " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.line << " gave: " << run.err;
        EXPECT_EQ(run.dumps.size(), 1u) << c.line;  // what came before ran, nothing after
    }
}

TEST(Headless, PointsNeedACameraOnTheScreen) {
    // Frames and the scene dump work without a camera. The tap fails although its point is given
    // in numbers, because a world point needs a camera to become a place on the screen.
    const RunResult run = runHeadless("frames 1\ndump scene\ntap 0 0\n", {"--scene", "NoCamera"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.dumps.size(), 1u);
    EXPECT_NE(run.err.find("line 3: no camera shows the screen"), std::string::npos) << run.err;
}

TEST(Headless, QuitEndsTheRun) {
    const RunResult run = runHeadless("dump log\nquit\ndump scene\n");
    EXPECT_EQ(run.status, 0);
    // Only the dump before "quit" ran.
    EXPECT_EQ(run.dumps.size(), 1u);
}

TEST(Headless, StoreFilePersistsAcrossRuns) {
    TempFolder folder;
    const std::vector<std::string> onFile{"--store", folder.file("save.db")};
    // This run has ended before the next one opens the same file, so its count of 1 has to be read
    // back from there to reach 2.
    EXPECT_EQ(runHeadless("tap @Left\n", onFile).status, 0);
    const RunResult second = runHeadless("tap @Left\ndump store\n", onFile);
    EXPECT_EQ(second.dump("store")["store"]["Pad.Left"], 2);

    // Without a file every run starts from nothing.
    EXPECT_EQ(runHeadless("tap @Left\n").status, 0);
    EXPECT_EQ(runHeadless("tap @Left\ndump store\n").dump("store")["store"]["Pad.Left"], 1);
}

TEST(Headless, SeedAndScreenAreTheRunsOwn) {
    auto probe = [](std::vector<std::string> args) {
        const RunResult run = runHeadless("tap @Left\ndump store\n", std::move(args));
        // EXPECT because ASSERT returns without a value and cannot be used in a lambda that
        // returns one.
        EXPECT_EQ(run.status, 0) << run.err;
        return run.dump("store")["store"];
    };
    const Json seven = probe({"--seed", "7"});
    EXPECT_EQ(probe({"--seed", "7"})["random"], seven["random"]);
    EXPECT_NE(probe({"--seed", "8"})["random"], seven["random"]);

    // runHeadless has already put "--screen 1000x1000" in front, so this also shows that the later
    // of two values counts.
    const Json narrow = probe({"--screen", "600x800"});
    EXPECT_EQ(narrow["screen"], "600x800");
    EXPECT_EQ(narrow["Pad.Left"], 1);  // points follow the screen's own pixels
}

TEST(Headless, ScriptFromAFile) {
    TempFolder folder;
    const std::string path = folder.file("taps.txt");
    std::ofstream(path) << "tap @Right\ndump log\n";
    // Standard input is empty here, so the press can only come from the file.
    const RunResult run = runHeadless("", {"--script", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(logOf(run), (std::vector<std::string>{"Right pressed"}));
}

TEST(Headless, BadCommandLinesAreRefused) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* says;
        bool oneLine;  // a usage error adds the usage
    };
    // The rows with false are faults in the options themselves. The others are well formed but
    // name a script, scene or content that cannot be used.
    const Case cases[] = {
        {{"--bogus", "1"}, "unknown option \"--bogus\"", false},
        {{"--seed"}, "missing value after --seed", false},
        {{"--screen", "100"}, "bad screen size", false},
        {{"--screen", "0x100"}, "bad screen size", false},
        {{"--screen", "100xlots"}, "bad screen size", false},
        {{"--seed", "-3"}, "bad seed", false},
        {{"--script", "/nonexistent/taps.txt"}, "cannot read the script", true},
        {{"--script", folder.path().string()}, "is a folder", true},
        {{"--scene", "Nowhere"}, "Nowhere", true},
        {{"--scene", "Broken"}, "NoSuchComponent", true},
        {{"--scene", ""}, "--scene needs the name of a scene", true},
        {{"--scene", std::string(300, 'A')}, "longer than 255 bytes", true},
        {{"--scene", "Level_" + std::string(300, '7')}, "longer than 255 bytes", true},
        {{"--content", "/nonexistent"}, "Boot", true},
    };
    for (const Case& c : cases) {
        // Adds the row's text to each failure below, which would otherwise not tell which case it
        // was.
        SCOPED_TRACE(c.says);
        const RunResult run = runHeadless("dump scene\n", c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        if (c.oneLine) {
            // A single line also means that the store's notice, seen in runs that get as far as
            // the script, was not printed.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        // The script's dump must not have run.
        EXPECT_TRUE(run.dumps.empty());
    }
}

}  // namespace
