// The level generator: its boards, its minimiser and a whole small generation, judged by the
// game and then by the same checks a kept level must pass.
#include <gtest/gtest.h>

#include <fstream>
#include <queue>
#include <set>

#include "tests/support/TempFolder.h"
#include "tools/levelgen/BoardMaker.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/Minimiser.h"
#include "tools/levelgen/Prover.h"
#include "tools/levelgen/Trace.h"
#include "tools/levelpins/LevelPin.h"
#include "tools/levelsearch/Report.h"
#include "tools/levelsearch/tests/TestUnits.h"

namespace cw::levelgen {
namespace {

using levelsearch::pusher;

// The board places reachable from the first one, stepping across and up.
std::size_t reachable(const Board& board) {
    const std::vector<Place> all = board.places(".#GC");
    std::set<std::pair<int, int>> seen{{all[0].x, all[0].y}};
    std::queue<Place> next;
    next.push(all[0]);
    while (!next.empty()) {
        const Place p = next.front();
        next.pop();
        for (Place q :
             {Place{p.x + 1, p.y}, Place{p.x - 1, p.y}, Place{p.x, p.y + 1}, Place{p.x, p.y - 1}})
            if (board.at(q) != ' ' && seen.insert({q.x, q.y}).second) next.push(q);
    }
    return seen.size();
}

TEST(LevelGenBoard, EveryBoardIsOneBlobWithOneGeneratorAndOneCollectorApart) {
    const BoardMaker::Size size{8, 18, 3, 4};
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937_64 random(seed);
        const Board board = BoardMaker::make(random, size);
        ASSERT_EQ(board.rows().size(), 9u);
        for (const std::string& row : board.rows()) ASSERT_EQ(row.size(), 7u);
        const std::vector<Place> cells = board.places(".#GC");
        EXPECT_GE(cells.size(), 8u);
        EXPECT_LE(cells.size(), 18u);
        EXPECT_EQ(reachable(board), cells.size()) << "connected";
        ASSERT_EQ(board.places("G").size(), 1u);
        ASSERT_EQ(board.places("C").size(), 1u);
        const Place g = board.places("G")[0], c = board.places("C")[0];
        EXPECT_GE(std::abs(g.x - c.x) + std::abs(g.y - c.y), 3)
            << "as far apart as the blob allows";
        // The level reader takes it.
        LevelScene::parse({{"number", 1}, {"board", board.rows()}}, "board");
    }
}

TEST(LevelGenBoard, TheSameSeedMakesTheSameBoard) {
    std::set<std::vector<std::string>> boards;
    for (int i = 0; i < 2; ++i) {
        std::mt19937_64 random(77);
        boards.insert(BoardMaker::make(random, {}).rows());
    }
    EXPECT_EQ(boards.size(), 1u);
    std::mt19937_64 other(78);
    EXPECT_EQ(boards.count(BoardMaker::make(other, {}).rows()), 0u);
}

TEST(LevelGenMinimiser, DropsTheUnitThatDoesNothing) {
    const LevelScene::Level level =
        levelsearch::readLevel(std::string(LEVELGEN_FIXTURES) + "/one_pusher.json");
    levelsearch::Judge judge;
    // A Pusher pushing at nothing, before and after the one that pushes each cell home.
    for (const Machine& machine : {Machine{pusher(3, 6, 180, 1), pusher(3, 7, 0, 2)},
                                   Machine{pusher(3, 7, 0, 1), pusher(3, 6, 180, 2)}}) {
        ASSERT_TRUE(Minimiser::solves(judge, level, machine));
        const Machine kept = Minimiser::minimise(judge, level, machine);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(levelsearch::unitJson(kept[0]).dump(),
                  levelsearch::unitJson(pusher(3, 7, 0, 1)).dump());
    }
}

// Both one-unit shortcuts stand where the reference never does: each is blocked in turn.
TEST(LevelGenProver, BlocksEveryShortcutTheReferenceDoesNotNeed) {
    LevelScene::Level level =
        levelsearch::readLevel(std::string(LEVELGEN_OWN_FIXTURES) + "/shortcut.json");
    levelsearch::Judge judge;
    ASSERT_TRUE(Minimiser::solves(judge, level, level.solution));
    Prover prover(judge, GameOptions::builtInContent(), 2, {"Rotator"});
    const Proof proof = prover.prove(level);
    EXPECT_TRUE(proof.ok) << proof.why;
    EXPECT_EQ(proof.obstaclesAdded, 2);
    const Board board(level.board);
    EXPECT_EQ(board.at({3, 7}), '#') << "the push from beside the generator";
    EXPECT_EQ(board.at({6, 7}), '#') << "the pull from beyond the collector";
    EXPECT_TRUE(Minimiser::solves(judge, level, level.solution));

    // A shortcut standing where the reference stands cannot be blocked: the proof fails.
    LevelScene::Level padded =
        levelsearch::readLevel(std::string(LEVELGEN_OWN_FIXTURES) + "/shortcut.json");
    padded.palette = {{"Pusher", 2}};
    padded.solution[0] = padded.solution[1];
    padded.solution[0].x = 3;
    padded.solution[0].y = 7;
    padded.solution[0].facing = 0;
    padded.solution[0].number = 1;
    ASSERT_TRUE(Minimiser::solves(judge, padded, padded.solution));
    const Proof failed = Prover(judge, GameOptions::builtInContent(), 2, {}).prove(padded);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.why, "a machine of 1 units solves it");
}

TEST(LevelGenTrace, WritesTheReferenceRunStopByStop) {
    const LevelScene::Level level =
        levelsearch::readLevel(std::string(LEVELGEN_FIXTURES) + "/one_pusher.json");
    levelsearch::Judge judge;
    const std::string trace = Trace::of(judge, level);
    // After the first push the cell lies on the collector, and the generator has made the next.
    EXPECT_NE(trace.find("1 unit 1 next: Pusher(3,7)>red | cells (5,7)"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("solved after 4 actions, 4 cells"), std::string::npos) << trace;
}

// A whole generation of a small Pusher level, then the checks a kept level must pass on the
// file it wrote: it reads as a level file, its pin and figures are the run's, and the level
// search finds no fault.
TEST(LevelGen, MakesASmallPusherLevelThatPassesTheLevelChecks) {
    TempFolder dir;
    Generator::Options o;
    o.content = GameOptions::builtInContent();
    o.out = dir.path();
    o.kinds = {{"Pusher", 2}};
    o.need = {"Pusher"};
    o.minUnits = 1;
    o.maxUnits = 2;
    o.board = {6, 9, 1};
    o.seed = 3;
    o.threads = 2;
    o.number = 90;
    o.attempts = 40;
    const std::vector<Candidate> kept = Generator(o).run();
    ASSERT_EQ(kept.size(), 1u);
    const Candidate& c = kept[0];
    ASSERT_TRUE(std::filesystem::exists(c.file));

    const LevelScene::Level level = levelsearch::readLevel(c.file);
    EXPECT_EQ(level.number, 90);
    EXPECT_EQ(level.solution.size(), c.level.solution.size());
    EXPECT_GT(level.palette.at("Pusher"), static_cast<int>(level.solution.size()) - 1);
    EXPECT_EQ(LevelPin::solve(level, o.content).pin, level.pin);
    levelsearch::Judge judge;
    ASSERT_TRUE(level.reference);
    EXPECT_EQ(judge.run(level, level.solution, 1.f).actions, level.reference->cycles);
    EXPECT_EQ(level.reference->units, static_cast<int>(level.solution.size()));
    levelsearch::Footprint footprint;
    judge.run(level, level.solution, 1.f, {&footprint, nullptr});
    EXPECT_GT(footprint.size(), 2u);
    for (const auto& [x, y] : footprint)
        EXPECT_NE(Board(level.board).at({x, y}), ' ')
            << "a cell rests off the board at " << x << ", " << y;

    levelsearch::Question q;
    q.units = 2;
    q.minus = q.hints = true;
    q.without = "Pusher";
    q.threads = 2;
    const nlohmann::json report = levelsearch::examine(level, q, o.content);
    EXPECT_EQ(levelsearch::faults(report), "") << report.dump();
    EXPECT_LE(report["hints"].value("share", 0.0), 0.6);

    // The same seed makes the same level.
    const std::vector<Candidate> again = Generator(o).run();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].level.board, level.board);
    EXPECT_EQ(again[0].level.pin, level.pin);
}

}  // namespace
}  // namespace cw::levelgen
