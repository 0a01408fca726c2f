// Machine codes as a player uses them, through the headless driver: Ctrl+C and Ctrl+V in a
// level. Every level's reference solution, sent as a code, solves its level; a refused paste
// says why and leaves the board as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "Scripts/LevelScene.h"
#include "Scripts/MachineCode.h"
#include "Scripts/UnitKind.h"
#include "app/GameHost.h"
#include "platform/content/Content.h"
#include "tests/editing/Scripted.h"
#include "tests/support/ContentWith.h"

namespace cw {
namespace {

using json = nlohmann::ordered_json;

using Played = Scripted;

// Runs one script in a headless game with a fixed screen size, so that finger positions and line
// breaks don't depend on the machine. In the result, each "dump" and each "copy" in the script
// adds one entry to dumps, in script order, and the tests index them by that order.
Played play(const std::string& scene, const std::string& script,
            const std::filesystem::path& content = GameOptions::builtInContent()) {
    return Scripted::run({"--scene", scene, "--screen", "540x1170", "--content", content.string()},
                         script);
}

// The game's content with two levels of these tests' own in place of 4 and 15, so that the
// tests keep their boards whatever the game's levels become.
const ContentWith& fixtureContent() {
    // Built on first use and kept until the program ends, so the path handed to each run stays
    // valid and the tests share one copy.
    static const ContentWith content(
        GameOptions::builtInContent(),
        {{"Levels/Level_4.json", std::string(CELLWORK_EDITING_FIXTURES) + "/paste_level4.json"},
         {"Levels/Level_15.json", std::string(CELLWORK_EDITING_FIXTURES) + "/paste_level15.json"}});
    return content;
}

// The path must match in full. An object that isn't in the dump counts as inactive, so true means
// it is both present and switched on.
bool active(const json& scene, const std::string& path) {
    for (const json& o : scene["objects"])
        if (o["path"] == path) return o["active"] == true;
    return false;
}

// Rounds to the nearest whole number, because positions and angles are floats: 2.9999 gives "3",
// where cutting off the fraction would give "2".
std::string whole(const json& number) {
    return std::to_string(static_cast<int>(std::lround(number.get<double>())));
}

std::string unitCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " unit" : " units");
}

// The units of a scene dump: kind, position, facing.
std::vector<std::string> units(const json& scene) {
    std::vector<std::string> out;
    // The tag alone isn't enough: the name must also be a known unit kind. The lines are sorted so
    // that comparisons don't depend on the order of objects in the scene. A Mover at (3, 6) facing
    // 0 reads "Mover 3 6 0".
    for (const json& o : scene["objects"])
        if (o["tag"] == "Unit" && unitKindNamed(o["name"].get<std::string>()))
            out.push_back(o["name"].get<std::string>() + " " + whole(o["x"]) + " " + whole(o["y"]) +
                          " " + whole(o["rotation"]));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> screenLines(const json& log) {
    return Scripted::screenLines(log);
}

// The numbers come from the file names, so a new level is tested without a change here. Files
// whose name isn't a level's are skipped, and the sort is needed because a directory is listed in
// no fixed order.
std::vector<int> levelNumbers() {
    std::vector<int> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(GameOptions::builtInContent() / "Levels"))
        if (auto n = LevelScene::levelNumber(entry.path().stem().string())) out.push_back(*n);
    std::sort(out.begin(), out.end());
    return out;
}

// Throws if the machine can't be encoded. Machines passed in must therefore fit the board grid,
// though they may break the rules of the level, which is what the refusal tests need.
std::string codeOf(int level, const MachineCode::Machine& machine) {
    return std::get<std::string>(MachineCode::encode(level, machine));
}

// Facing 0 and number 1 are fixed. The default colour suits a Pusher or a Mover; callers pass
// "none" for an RP and "0" for a Switcher.
MachineCode::Part unit(const char* kind, int x, int y, const char* colour = "Red") {
    return {x, y, BoardRecord::Unit{unitKindNamed(kind), "0", colour, 1}};
}

// Both swap points are placed and are Dots, since these tests care only about where the points
// lie.
MachineCode::Part swapper(int x, int y, std::pair<int, int> one, std::pair<int, int> two) {
    BoardRecord::Swapper s;
    s.number = 1;
    s.one = {true, one.first, one.second, 0, BoardRecord::Marker::Dot};
    s.two = {true, two.first, two.second, 0, BoardRecord::Marker::Dot};
    return {x, y, s};
}

TEST(Paste, EveryReferenceSolutionSentAsACodeSolvesItsLevel) {
    Content content(GameOptions::builtInContent());
    const auto numbers = levelNumbers();
    // Without this check a wrong content path would leave the loop empty and the test would pass
    // having tried nothing.
    ASSERT_FALSE(numbers.empty());
    for (int number : numbers) {
        SCOPED_TRACE("level " + std::to_string(number));
        const LevelScene::Level level = LevelScene(content).read(number);
        // A lesson opens the board one square at a time, as it teaches.
        if (level.tutorial) continue;
        const std::string code = codeOf(number, MachineCode::machineOf(level.solution));
        // This script leaves four entries: the board after the paste, the copied code, the board
        // after 80 seconds at the highest speed, and the log. The copy comes before the run, so it
        // shows the machine as it was pasted.
        const Played run =
            play("Level_" + std::to_string(number), "paste " + code +
                                                        "\ndump scene\ncopy\ntap @SpeedX4_button\n"
                                                        "seconds 80\ndump scene\ndump log\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.dumps.size(), 4u);
        // The dump also holds the units the level itself starts with, so they are added to those
        // of the solution. In the log below, the pasted line counts only the solution, and the
        // copied line counts both.
        EXPECT_EQ(units(run.dumps[0]).size(), level.units.size() + level.solution.size());
        EXPECT_EQ(run.dumps[1]["code"], code) << "the pasted machine copies as it came";
        EXPECT_TRUE(active(run.dumps[2], "LevelComplete/LevelComplete_button"))
            << "four cells collected";
        EXPECT_EQ(screenLines(run.dumps[3]),
                  std::vector<std::string>(
                      {"Machine pasted (" + unitCount(level.solution.size()) + ")",
                       "Machine copied (" + unitCount(level.units.size() + level.solution.size()) +
                           ")"}));
    }
}

// Level 4: Switcher 1, Mover 1, RP 2, Pusher 1; the generator at (4, 8), the collector at
// (5, 7), obstacles at (3, 4) and (5, 4); no board cell on the top two rows. A player's RP stands
// on (3, 6) throughout.
TEST(Paste, ARefusedPasteSaysWhyAndLeavesTheBoardAsItWas) {
    struct Case {
        std::string code;
        std::string line;
    };
    // Each code has one thing wrong with it. The two RPs are refused because the player's own RP
    // makes three where two are allowed. In the rows with two units the first would fit, so a
    // paste that placed units as it went would leave a Switcher behind. The checksum row keeps
    // "CW1:4:" and three letters of a good code, then puts other letters after them.
    const Case cases[] = {
        {codeOf(5, {unit("RP", 2, 6, "none")}), "the machine is for level 5, this is level 4"},
        {"CW7:4:AAAAAA", "unknown code version 7"},
        {"CW1:4:AB", "the code is damaged or cut short"},
        {codeOf(4, {unit("RP", 2, 6, "none")}).substr(0, 9) + "AAA",
         "the code's checksum does not match"},
        {"Pusher-at-3,7", "that is not a machine code"},
        {codeOf(4, {unit("RP", 2, 6, "none"), unit("RP", 2, 7, "none")}),
         "3 RPs on the board, the level allows 2"},
        {codeOf(4, {unit("Switcher", 2, 6, "0"), unit("Mover", 3, 6)}), "(3, 6) is taken"},
        {codeOf(4, {unit("Switcher", 5, 4, "0")}), "(5, 4) is taken"},
        {codeOf(4, {unit("Switcher", 5, 7, "0")}), "(5, 7) is taken"},  // the collector
        {codeOf(4, {unit("Switcher", 4, 8, "0")}), "(4, 8) is taken"},  // the generator
        {codeOf(4, {unit("Switcher", 2, 6, "0"), unit("Mover", 1, 11)}),
         "no board cell at (1, 11)"},
    };
    // The finger lets go at 5.75 because the set-down test looks 0.25 above it, at 6, the middle
    // of the cell. This RP makes one of the pastes exceed the limit and another hit a taken cell.
    std::string script = "drag @RP_icon 3 5.75\nframes 2\ndump scene\n";
    for (const Case& c : cases) script += "paste " + c.code + "\n";
    // The last paste would fit the board, so only the run that is going can be the reason to
    // refuse it. The units are dumped before the run starts, since a run may move them.
    script += "frames 2\ndump scene\ntap @Play_button\npaste " + codeOf(4, {unit("Mover", 2, 6)}) +
              "\ndump log\n";
    const Played run = play("Level_4", script, fixtureContent().path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(units(run.dumps[0]), std::vector<std::string>{"RP 3 6 0"});
    // Compared with the first dump after all the refusals, so a single unit added, moved or
    // removed by one of them shows up here.
    EXPECT_EQ(units(run.dumps[1]), units(run.dumps[0]));
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back("Not pasted: " + c.line);
    expected.push_back("Not pasted: stop the run first");
    EXPECT_EQ(screenLines(run.dumps[2]), expected);
}

// Level 15 (Pusher 1, Swapper 1): the generator at (3, 7), obstacles at (2, 6) and (6, 6),
// no board cell in column 1. Swap points go where a dragged one may go.
TEST(Paste, SwapPointsWantABoardCellWithNoObstacleOrStation) {
    // Three pastes fail on one swap point each: the first point has no cell at (1, 9), the second
    // lies on the obstacle at (2, 6), and the first again lies on the generator at (3, 7). Both
    // points are thus checked. The Swapper's own cell is the same throughout, and the fourth paste
    // succeeds there, so the cell was never the cause. The dump before it shows that the refused
    // pastes left nothing behind.
    const std::string script =
        "paste " + codeOf(15, {swapper(3, 9, {1, 9}, {4, 8})}) + "\npaste " +
        codeOf(15, {swapper(3, 9, {4, 8}, {2, 6})}) + "\npaste " +
        codeOf(15, {swapper(3, 9, {3, 7}, {4, 8})}) + "\ndump scene\npaste " +
        codeOf(15, {swapper(3, 9, {4, 8}, {5, 8})}) + "\nframes 1\ndump scene\ndump log\n";
    const Played run = play("Level_15", script, fixtureContent().path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_TRUE(units(run.dumps[0]).empty());
    EXPECT_EQ(units(run.dumps[1]), std::vector<std::string>{"Swapper 3 9 0"});
    EXPECT_EQ(screenLines(run.dumps[2]),
              (std::vector<std::string>{"Not pasted: no board cell at (1, 9) for a swap point",
                                        "Not pasted: (2, 6) is taken for a swap point",
                                        "Not pasted: (3, 7) is taken for a swap point",
                                        "Machine pasted (1 unit)"}));
}

TEST(Paste, APasteIsOneStepOfUndoAndRedo) {
    // Two units are needed to tell one step from two: if each unit were its own step, a single
    // ctrl+z would leave one on the board.
    const std::string code = codeOf(4, {unit("Pusher", 2, 6), unit("Mover", 3, 6)});
    const Played run = play("Level_4",
                            "paste " + code +
                                "\nframes 1\ndump scene\nkey ctrl+z\nframes 1\ndump scene\n"
                                "key ctrl+y\nframes 1\ndump scene\n",
                            fixtureContent().path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    // In the sorted order that units() gives, not in the order of the code.
    const std::vector<std::string> pasted{"Mover 3 6 0", "Pusher 2 6 0"};
    EXPECT_EQ(units(run.dumps[0]), pasted);
    EXPECT_TRUE(units(run.dumps[1]).empty());
    EXPECT_EQ(units(run.dumps[2]), pasted);
}

TEST(Paste, CopyDuringARunGivesTheMachineTheRunStartedFrom) {
    const std::string code = std::string("CW1:4:") + "XiDYiEeQCtGFusBFHw";
    // The first copy finds an empty board, so its entry has a null code, and the log is dumped
    // before the paste to hold that one line only. The second copy comes four seconds into the run
    // and must still equal the pasted code, whatever the run has moved by then.
    const Played run =
        play("Level_4", "copy\ndump log\npaste " + code + "\ntap @Play_button\nseconds 4\ncopy\n",
             fixtureContent().path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_TRUE(run.dumps[0]["code"].is_null());
    EXPECT_EQ(screenLines(run.dumps[1]),
              std::vector<std::string>{"Nothing to copy: the board is empty"});
    EXPECT_EQ(run.dumps[2]["code"], code);
}

}  // namespace
}  // namespace cw
