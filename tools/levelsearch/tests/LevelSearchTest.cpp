// The level search: machines judged by the game on several threads at once, the search finding
// what a small fixture level is known to allow, and results kept by the level file's hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/TempFolder.h"
#include "tools/levelsearch/Cache.h"
#include "tools/levelsearch/Judge.h"
#include "tools/levelsearch/Report.h"
#include "tools/levelsearch/Search.h"
#include "tools/levelsearch/tests/TestUnits.h"

namespace cw::levelsearch {
namespace {

LevelScene::Level fixture(const std::string& name) {
    return readLevel(std::string(LEVELSEARCH_FIXTURES) + "/" + name + ".json");
}

// Each thread's world hears only its own bus: a solving machine and a colliding one, run side
// by side over and over, end as they end alone.
TEST(LevelSearchJudge, TwoWorldsOnTwoThreadsKeepTheirOwnBus) {
    const LevelScene::Level level = fixture("one_pusher");
    const Machine solving{pusher(3, 7, 0)};
    // Pushes the cell down into the second Pusher.
    const Machine colliding{pusher(4, 8, 270), pusher(4, 6, 0, 2)};
    Verdict alone[2];
    {
        Judge judge;
        alone[0] = judge.run(level, solving);
        alone[1] = judge.run(level, colliding);
    }
    ASSERT_TRUE(alone[0].solved());
    ASSERT_EQ(alone[1].end, Verdict::End::Error);

    { Judge registry; }  // component types are registered once, before the threads
    std::vector<Verdict> seen[2];
    auto play = [&](int which) {
        Judge judge;
        for (int i = 0; i < 20; ++i)
            seen[which].push_back(judge.run(level, which ? colliding : solving));
    };
    std::thread a(play, 0), b(play, 1);
    a.join();
    b.join();
    for (int which : {0, 1})
        for (const Verdict& v : seen[which]) {
            EXPECT_EQ(v.end, alone[which].end);
            EXPECT_EQ(v.actions, alone[which].actions);
            EXPECT_EQ(v.collects, alone[which].collects);
        }
}

TEST(LevelSearchJudge, EndsEveryKindOfRun) {
    const LevelScene::Level level = fixture("one_pusher");
    Judge judge;
    struct Case {
        const char* what;
        Machine machine;
        Verdict::End end;
    };
    const std::vector<Case> cases{
        {"pushes every cell home", {pusher(3, 7, 0)}, Verdict::End::Solved},
        {"pushes at nothing, for ever the same board", {pusher(3, 6, 0)}, Verdict::End::Repeat},
        {"two units share a number", {pusher(3, 7, 0), pusher(3, 8, 0)}, Verdict::End::Error},
        {"pushes the cell into a unit",
         {pusher(4, 8, 270), pusher(4, 6, 0, 2)},
         Verdict::End::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(judge.run(level, c.machine).end, c.end);
    }
    const Verdict slow = judge.run(level, {pusher(3, 7, 0)}, 1.f);
    EXPECT_TRUE(slow.solved());
    EXPECT_EQ(slow.actions, 4) << "one push a cell, collected after the push";
}

TEST(LevelSearch, FindsTheOnePusherAndNothingSmallerThanTwo) {
    const SearchResult one = search(fixture("one_pusher"), 1, 4, GameOptions::builtInContent());
    ASSERT_EQ(one.shortest(), 1);
    ASSERT_EQ(one.sizes[0].solutions, 1u);
    EXPECT_EQ(unitJson(one.sizes[0].examples.at(0).at(0)).dump(), unitJson(pusher(3, 7, 0)).dump());
    // A Pusher on each of the 7 free positions, in 4 facings and 2 polarities.
    EXPECT_EQ(one.tried(), 7u * 4 * 2);

    const SearchResult diagonal = search(fixture("diagonal"), 2, 4, GameOptions::builtInContent());
    EXPECT_EQ(diagonal.shortest(), 2);
    EXPECT_EQ(diagonal.sizes[0].solutions, 0u) << "no single Pusher turns a corner";
    EXPECT_GT(diagonal.sizes[1].solutions, 0u);
}

TEST(LevelSearch, TheReportNamesWhatFails) {
    Question q;
    q.units = 1;
    q.minus = q.hints = true;
    q.threads = 2;
    LevelScene::Level level = fixture("diagonal");
    nlohmann::json report = examine(level, q, GameOptions::builtInContent());
    EXPECT_TRUE(report["solved_by_reference"]);
    EXPECT_TRUE(report["shortest_found"].is_null());
    EXPECT_EQ(report["reference_units"], 2);
    EXPECT_TRUE(report["minus"]["ok"]);
    EXPECT_TRUE(report["hints"]["ok"]);
    EXPECT_EQ(faults(report), "");

    // A third Pusher that does nothing, and a hint that gives the whole machine away.
    level.solution.push_back(pusher(3, 6, 180, 3));
    level.hints.push_back({"HintC", {0, 1}});
    report = examine(level, q, GameOptions::builtInContent());
    EXPECT_EQ(report["minus"]["solved_without"], nlohmann::json::array({2}));
    // With three hints, pairs count too: A and B together are the whole machine.
    EXPECT_EQ(report["hints"]["solving"],
              nlohmann::json::parse(
                  R"([["HintA","HintB"],["HintA","HintC"],["HintB","HintC"],["HintC"]])"));
    EXPECT_NE(faults(report).find("without unit [2]"), std::string::npos);

    q.without = "Pusher";
    report = examine(fixture("one_pusher"), q, GameOptions::builtInContent());
    EXPECT_TRUE(report["without"]["shortest_found"].is_null());
    EXPECT_EQ(report["without"]["machines_tried"], 0);
}

TEST(LevelSearchCache, KeepsResultsByLevelFileRulesAndQuestion) {
    TempFolder dir;
    const std::filesystem::path level = dir.path() / "Level_5.json";
    const std::filesystem::path file = dir.path() / "results.json";
    std::ofstream(level) << R"({"number": 5})";
    const std::string key = Cache::key(level, "units=1");
    {
        Cache cache(file, "rules-1");
        EXPECT_FALSE(cache.find(key));
        cache.put(key, {{"level", 5}});
        cache.save();
    }
    EXPECT_EQ(Cache(file, "rules-1").find(key), nlohmann::json({{"level", 5}}));
    EXPECT_FALSE(Cache(file, "rules-2").find(key)) << "other rules, other results";
    EXPECT_NE(Cache::key(level, "units=2"), key);
    std::ofstream(level) << R"({"number": 5, "palette": {"Pusher": 1}})";
    EXPECT_NE(Cache::key(level, "units=1"), key) << "a changed level file is checked again";

    std::ofstream(file) << "{ broken";
    EXPECT_FALSE(Cache(file, "rules-1").find(key));
}

TEST(LevelSearchCache, TheRulesVersionFollowsTheFiles) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path() / "Scripts");
    std::ofstream(dir.path() / "Scripts" / "Pusher.cpp") << "push";
    std::ofstream(dir.path() / "Scripts" / "notes.txt") << "a";
    const std::string before = Cache::rulesVersion(dir.path(), {"Scripts"}, {".cpp"});
    std::ofstream(dir.path() / "Scripts" / "notes.txt") << "b";
    EXPECT_EQ(Cache::rulesVersion(dir.path(), {"Scripts"}, {".cpp"}), before);
    std::ofstream(dir.path() / "Scripts" / "Pusher.cpp") << "pull";
    EXPECT_NE(Cache::rulesVersion(dir.path(), {"Scripts"}, {".cpp"}), before);
}

}  // namespace
}  // namespace cw::levelsearch
