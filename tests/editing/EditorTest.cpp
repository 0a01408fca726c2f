// The level editor through headless scripts, as a player uses it: a level painted, its
// palette set, solved in a test, saved, and played again as one of the player's levels; a
// board that cannot be played is refused with the reason, and so is a save before a solve.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Scripts/LevelEditor.h"
#include "Scripts/LevelScene.h"
#include "Scripts/MachineCode.h"
#include "tests/editing/Scripted.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

using json = nlohmann::ordered_json;

// The fresh board has the generator on (2, 7) and the collector on (6, 7); this moves the
// collector next to the generator, lets the level have one Pusher and tests it.
const std::string kDesign =
    "tap @Paint_collector\ntap 3 7\ntap @Paint_cell\ntap 6 7\ntap @Pusher_icon\nframes 2\n";
// A red Pusher behind the generator pushes each cell onto the collector.
const std::string kSolve =
    "tap @Test_button\nframes 2\ndrag @Pusher_icon 1 6.75\nframes 2\ntap @SpeedX4_button\n"
    "seconds 20\n";

Scripted edit(const TempFolder& data, const std::string& script) {
    return Scripted::run(
        {"--scene", "Editor", "--store", data.file("store.db"), "--data", data.path().string()},
        script + "dump log\n");
}

std::vector<std::string> said(const Scripted& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    return run.dumps.empty() ? std::vector<std::string>{} : Scripted::screenLines(run.dumps.back());
}

bool active(const json& scene, const std::string& path) {
    for (const json& o : scene["objects"])
        if (o["path"] == path) return o["active"] == true;
    return false;
}

TEST(Editor, ALevelMadeSolvedAndSavedPlaysAgainAsTheirOwn) {
    TempFolder data;
    const std::string file = (data.path() / "MyLevels" / "Level_1.json").string();
    EXPECT_EQ(said(edit(data, kDesign + "tap @Save_button\n" + kSolve +
                                  "tap @Edit_button\nframes 2\ntap @Save_button\n")),
              (std::vector<std::string>{"Not saved: solve the level in a test first",
                                        "Solved: Edit, then Save keeps the level with this machine",
                                        "Saved as my level 1: " + file}));
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const LevelScene::Level level =
        LevelScene::parse(nlohmann::json::parse(in, nullptr, true, true), file);
    EXPECT_EQ(level.board[4], ".GC....");
    EXPECT_EQ(level.palette, (std::map<std::string, int>{{"Pusher", 1}}));
    ASSERT_EQ(level.solution.size(), 1u);
    EXPECT_EQ(level.solution[0].kind, "Pusher");
    EXPECT_EQ(level.solution[0].x, 1);
    EXPECT_EQ(level.solution[0].y, 7);

    // Played again from its own scene, its machine sent as a code.
    const std::string code = std::get<std::string>(
        MachineCode::encode(LevelEditor::kMyLevelBase + 1, MachineCode::machineOf(level.solution)));
    const Scripted again =
        Scripted::run({"--scene", "MyLevel_1", "--data", data.path().string()},
                      "paste " + code + "\ntap @SpeedX4_button\nseconds 20\ndump scene\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(active(again.dumps.at(0), "LevelComplete/LevelComplete_button"));

    // A second save is a second level.
    EXPECT_EQ(said(edit(data, "tap @Save_button\n")).back(),
              "Saved as my level 2: " + (data.path() / "MyLevels" / "Level_2.json").string());
}

TEST(Editor, ABoardThatCannotBePlayedIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::string script;
        const char* why;
    };
    const Case cases[] = {
        {"no generator", "tap @Pusher_icon\ntap @Paint_cell\ntap 2 7\n", "no generator"},
        {"two collectors", "tap @Pusher_icon\ntap @Paint_collector\ntap 4 9\n", "2 collectors"},
        {"two generators", "tap @Pusher_icon\ntap @Paint_generator\ntap 4 9\n", "2 generators"},
        {"no collector", "tap @Pusher_icon\ntap @Paint_hole\ntap 6 7\n", "no collector"},
        {"an empty palette", "", "the palette allows no unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        EXPECT_EQ(said(edit(data, c.script + "frames 2\ntap @Test_button\ntap @Save_button\n")),
                  (std::vector<std::string>{std::string("Cannot test: ") + c.why,
                                            std::string("Not saved: ") + c.why}));
        EXPECT_FALSE(std::filesystem::exists(data.path() / "MyLevels"));
    }
}

// A change after the solve forgets the solution: the level must be proved again.
TEST(Editor, AChangeAfterTheSolveMustBeSolvedAgain) {
    TempFolder data;
    const auto lines = said(edit(data, kDesign + kSolve +
                                           "tap @Edit_button\nframes 2\ntap @Paint_obstacle\n"
                                           "tap 5 5\ntap @Save_button\n"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Not saved: solve the level in a test first");
}

// Ctrl+C while designing copies the level as a code; pasted into another game's editor it is
// the same board and palette, its machine ready for a test that proves it there.
TEST(Editor, ALevelTravelsAsACodeAndIsProvedAgainWhereItArrives) {
    TempFolder sender, receiver;
    const Scripted sent = edit(sender, kDesign + kSolve + "tap @Edit_button\nframes 2\ncopy\n");
    ASSERT_EQ(sent.status, 0) << sent.err;
    const std::string code = sent.dumps.at(0)["code"];
    EXPECT_TRUE(code.starts_with("CWL1:")) << code;
    EXPECT_LT(code.size(), 60u) << code;

    std::string damaged = code;
    damaged.back() = damaged.back() == 'A' ? 'B' : 'A';
    const std::string paste =
        "paste " + damaged + "\npaste CW1:0:cABPId\npaste " + code + "\nframes 2\ndump store\n";
    const Scripted arrived = edit(receiver, paste + kSolve +
                                                "tap @Edit_button\nframes 2\n"
                                                "tap @Save_button\n");
    ASSERT_EQ(arrived.status, 0) << arrived.err;
    const auto& store = arrived.dumps.at(0)["store"];
    EXPECT_EQ(store["EditorBoard"],
              ".............................GC................................");
    EXPECT_EQ(store["EditorPalette"], "1000000");
    EXPECT_EQ(store["EditorSolution"], "") << "a code proves nothing";
    const auto lines = Scripted::screenLines(arrived.dumps.back());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Not pasted: the code's checksum does not match");
    EXPECT_EQ(lines[1], "Not pasted: that is not a level code");
    EXPECT_EQ(lines[2], "Level pasted: Test to run the machine that came with it");
    EXPECT_EQ(lines[3], "Solved: Edit, then Save keeps the level with this machine");
    EXPECT_TRUE(lines[4].starts_with("Saved as my level 1: ")) << lines[4];
}

}  // namespace
}  // namespace cw
