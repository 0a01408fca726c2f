// The level files: the game's own levels are solved by their solutions, at every speed to the
// same board; broken level files are refused whole, with the file and the place named.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Game.h"
#include "Scripts/TutorialBuilder.h"
#include "platform/core/ContentError.h"
#include "tests/game/GameTest.h"
#include "tools/levelpins/LevelPin.h"

namespace cw::test {
namespace {

class LevelTest : public GameTest {
protected:
    static double milliseconds(std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }
    // How many board squares hold one of these characters.
    static std::size_t squares(const LevelScene::Level& level, std::string_view of) {
        std::size_t n = 0;
        for (const std::string& row : level.board)
            for (char c : row) n += of.find(c) != std::string_view::npos;
        return n;
    }
    // The numbers of the level files in the content.
    static std::vector<int> levels() {
        std::vector<int> out;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(CELLWORK_CONTENT_DIR) + "/Levels"))
            if (auto n = LevelScene::levelNumber(entry.path().stem().string())) out.push_back(*n);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Builds the level with its solution placed and runs it continuously until four cells are
    // collected or something goes wrong.
    bool solve(int number, float timeScale) {
        const LevelScene::Level level = game.level(number);
        game.load(level, level.solved());
        bus.clear();
        send("Play");
        game.world.time().timeScale = timeScale;
        return runUntil([&] { return bus.collects >= 4 || bus.errors > 0; }, 20000) &&
               bus.errors == 0;
    }
};

// Prints what the check took, level by level and in all (the speed itself is a benchmark's).
TEST_F(LevelTest, EveryLevelIsSolvedByItsSolution) {
    ASSERT_FALSE(levels().empty());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int number : levels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const auto levelStart = Clock::now();
        EXPECT_TRUE(solve(number, 1)) << bus.errors << " errors, " << bus.collects << " cells";
        std::printf("level %d: solved in %.1f ms\n", number,
                    milliseconds(Clock::now() - levelStart));
        EXPECT_EQ(count("CollisionWarning"), 0);
        // The file carries what its solution costs, for the player to measure against.
        const SolutionFigures found = logic().figures();
        const auto reference = game.level(number).reference;
        if (!reference) {
            ADD_FAILURE() << "add \"reference\": {\"cycles\": " << found.cycles
                          << ", \"units\": " << found.units << "}";
            continue;
        }
        EXPECT_EQ(reference->cycles, found.cycles);
        EXPECT_EQ(reference->units, found.units);
    }
    std::printf("%zu levels' solutions checked in %.1f ms\n", levels().size(),
                milliseconds(Clock::now() - start));
}

// A solution that needs more units than the palette gives, or numbers the editing tools never
// give (1 to the number of units), would pass the run above and still be out of a player's reach.
TEST_F(LevelTest, EverySolutionCanBeBuiltFromThePalette) {
    for (int number : levels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        const LevelScene::Level level = game.level(number);
        const int units = static_cast<int>(level.units.size() + level.solution.size());
        std::map<std::string, int> used;
        for (const LevelScene::Unit& u : level.solution) {
            ++used[u.kind];
            EXPECT_LE(u.number, units) << u.kind << " at " << u.x << ", " << u.y;
        }
        for (const auto& [kind, n] : used) {
            const auto allowance = level.palette.find(kind);
            EXPECT_LE(n, allowance == level.palette.end() ? 0 : allowance->second) << kind;
        }
    }
}

// Motion depends on the time scale only in how many frames it takes, so the machine passes
// through the same boards whatever the speed.
TEST_F(LevelTest, AMachineReachesTheSameBoardsAtEverySpeed) {
    for (int number : levels()) {
        SCOPED_TRACE("level " + std::to_string(number));
        ASSERT_TRUE(solve(number, 1));
        ASSERT_TRUE(runActions(20));
        const std::vector<std::string> atSpeed1 = bus.boards;
        for (float speed : {3.f, 4.5f}) {
            SCOPED_TRACE(speed);
            ASSERT_TRUE(solve(number, speed));
            ASSERT_TRUE(runActions(static_cast<int>(atSpeed1.size()) - bus.unitStops));
            ASSERT_EQ(bus.boards.size(), atSpeed1.size());
            for (std::size_t i = 0; i < atSpeed1.size(); ++i)
                ASSERT_EQ(bus.boards[i], atSpeed1[i]) << "after action " << i + 1;
        }
    }
}

// The benchmark's level: ten units for five minutes of game time, no collision, cells coming in.
TEST_F(LevelTest, TheTenUnitMachineRunsOnWithoutAnError) {
    const LevelScene::Level level = game.fixture("bench_ten");
    game.load(level, level.units);
    bus.clear();
    send("Play");
    game.world.time().timeScale = 4.5f;
    frames(60 * 60);
    EXPECT_EQ(bus.errors, 0);
    EXPECT_GT(bus.collects, 20);
}

TEST_F(LevelTest, TheSceneNameChoosesTheLevelFile) {
    const int number = levels().back();
    const LevelScene::Level level = game.level(number);
    game.world.setSceneSource(makeSceneSource(game.content));
    game.world.loadSceneNow("Level_" + std::to_string(number));
    EXPECT_EQ(game.world.sceneName(), "Level_" + std::to_string(number));
    EXPECT_EQ(count("Generator"), 1);
    EXPECT_EQ(count("Collector"), 1);
    EXPECT_EQ(count("BinaryCell"), 1) << "the generator's first cell";
    EXPECT_EQ(game.world.findAllWithTag("GridCell").size(), squares(level, ".#GC"));
    EXPECT_EQ(game.world.findAllWithTag("Block").size(), squares(level, "#"));
    EXPECT_EQ(named("GridCell (1)").size(), 1u);
    for (const char* name : {"Level_0", "Level_07", "Level_x", "Level_", "LevelPartsManager"})
        EXPECT_FALSE(LevelScene::levelNumber(name)) << name;
    EXPECT_EQ(LevelScene::levelNumber("Level_96"), 96);
}

TEST_F(LevelTest, ABrokenLevelFileIsRefusedWholeNamingTheFileAndThePlace) {
    struct Case {
        const char* fixture;
        const char* place;
        const char* why;
    };
    const std::vector<Case> cases{
        {"bad_kind", "/units/1/kind", "unknown kind \"Pump\""},
        {"off_board", "/units/1", "(8, 7) is off the board"},
        {"two_on_one", "/units/1", "two units at (3, 7)"},
        {"on_generator", "/units/0", "(4, 7) holds the generator"},
        {"eight_rows", "/board", "expected 9 rows of 7, found 8 rows"},
        {"short_row", "/board/2", "expected a row of 7, found 6 characters"},
        {"unknown_field", "/units/0/speed", "unknown field \"speed\""},
        {"huge_number", "/units/1/number", "18446744073709551615 is not between 1 and 63"},
        {"bad_pin", "/pin", "expected 16 hex digits"},
    };
    load("open", {});
    const std::string before = board();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string file = std::string(CELLWORK_FIXTURES_DIR) + "/" + c.fixture + ".json";
        try {
            LevelScene::parse(GameWorld::readFile(file), file);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), file + ": " + c.place + ": " + c.why);
        }
        // Through the scene loader: the error is logged and the scene stays as it was.
        game.world.setSceneSource([&](const std::string&) {
            return LevelScene(game.content)
                .build(LevelScene::parse(GameWorld::readFile(file), file));
        });
        log();
        game.world.loadSceneNow("Level_90");
        const auto lines = log();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file), std::string::npos);
        EXPECT_NE(lines[0].find(c.place), std::string::npos);
        EXPECT_EQ(board(), before);
    }
}

// Every run of a solution is pinned: the same machine, the same frames, the same board at the
// fourth cell. A pin that no longer matches is a change in what the game does.
TEST(LevelPins, EverySolutionStillEndsOnItsPinnedBoard) {
    Content content(CELLWORK_CONTENT_DIR);
    for (int number : LevelPin::levelsIn(std::string(CELLWORK_CONTENT_DIR) + "/Levels")) {
        SCOPED_TRACE("level " + std::to_string(number));
        const LevelScene::Level level = LevelScene(content).read(number);
        if (level.solution.empty()) {
            EXPECT_EQ(level.pin, "") << "a pin without a solution to pin";
            continue;
        }
        const LevelPin::Run run = LevelPin::solve(level, CELLWORK_CONTENT_DIR);
        ASSERT_TRUE(run.solved) << run.why;
        EXPECT_EQ(run.pin, level.pin)
            << "the run of the solution changed; if that is meant, write the pins afresh with\n"
               "  cmake --build --preset release --target level_pins";
    }
}

TEST(LevelPins, APinIsWrittenIntoTheFileAsItStands) {
    const std::string pin = "0123456789abcdef";
    struct Case {
        std::string before, after;
    };
    const std::vector<Case> cases{
        {"// Level 5.\n{\n  \"number\": 5,\n  \"board\": []\n}\n",
         "// Level 5.\n{\n  \"number\": 5,\n  \"pin\": \"" + pin + "\",\n  \"board\": []\n}\n"},
        {"{\n  \"number\": 5,\n  \"pin\": \"ffffffffffffffff\",\n  \"board\": []\n}\n",
         "{\n  \"number\": 5,\n  \"pin\": \"" + pin + "\",\n  \"board\": []\n}\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelPin::written(c.before, pin), c.after);
}

// A tutorial's board position is read as the level's numbers are: one written past int's range
// is refused as it stands, not wrapped into range (4294967297 would read as 1).
TEST(TutorialReader, RefusesPositionsPastAnyRange) {
    const std::vector<std::string> board(9, std::string(7, '#'));
    for (const std::string x : {"4294967297", "18446744073709551615"}) {
        SCOPED_TRACE(x);
        const auto level = nlohmann::json::parse(
            R"({"tutorial": {"kind": "Tutorial_1", "areas": [{"x": )" + x + R"(, "y": 5}]}})");
        try {
            TutorialBuilder::parse(level, "level.json", board);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "level.json: /tutorial/areas/0/x: " + x + " is not between 1 and 7");
        }
    }
}

}  // namespace
}  // namespace cw::test
