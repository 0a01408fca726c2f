// What a solution cost, shown on the completion button, and the player's bests, stored only
// when beaten: Level_1 solved with one Pusher in 4 cycles, as a player would.
#include <gtest/gtest.h>

#include <optional>

#include "Player.h"
#include "Scripts/LevelScene.h"
#include "Scripts/ProgressBar.h"
#include "Scripts/SolutionFigures.h"
#include "platform/content/Content.h"
#include "platform/store/Store.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

std::string text(Player& level, const char* name) {
    return level.get(name).getComponent<TextLabel>()->text;
}

// Callers seed the store before calling this, because the bests are compared and written when the
// level is completed.
void solveLevel1(Player& level) {
    level.place("Pusher", {2, 7});
    // This button also starts the run, so Play is not tapped.
    level.tap("SpeedX4_button");
    auto& progress = *level.get("ProgressBar").getComponent<ProgressBar>();
    // Stepping one frame at a time stops right at the fourth cell. The limit of 1800 frames ends a
    // run that never gets there, and the caller's checks then fail.
    for (int i = 0; i < 60 * 30 && progress.progress < 4; ++i) level.frames(1);
}

TEST(Solution, TheBestsAreStoredOnlyWhenBeatenEachOnItsOwn) {
    struct Case {
        const char* what;
        // An empty value means that no best is written beforehand, which is how a first solution
        // looks to the game.
        std::optional<int> cyclesBefore, unitsBefore;
        int cyclesAfter, unitsAfter;
        const char* best;
    };
    // The run costs 4 cycles and 1 unit in each case, so only the stored bests differ. With 3 and
    // 2 stored, the 3 cycles stay and the units drop to 1; with 9 and 1, the cycles drop to 4 and
    // the unit count stays.
    const Case cases[] = {
        {"first solution", {}, {}, 4, 1, "first solution"},
        {"fewer units only", 3, 2, 3, 1, "best before: 3 cycles \u00b7 2 units  \u2014 new best!"},
        {"fewer cycles only", 9, 1, 4, 1, "best before: 9 cycles \u00b7 1 unit  \u2014 new best!"},
        {"beaten on neither", 4, 1, 4, 1, "best before: 4 cycles \u00b7 1 unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player level("Level_1");
        Store& store = level.store();
        if (c.cyclesBefore) store.setInt(SolutionFigures::cyclesKey(1), *c.cyclesBefore);
        if (c.unitsBefore) store.setInt(SolutionFigures::unitsKey(1), *c.unitsBefore);
        solveLevel1(level);
        ASSERT_NE(level.find("LevelComplete_button"), nullptr);
        // The key is spelled out rather than built by cyclesKey, so a change of the key format,
        // which would lose players' stored bests, fails here. The default of -1 shows a missing
        // value.
        EXPECT_EQ(store.getInt("BestCycles1", -1), c.cyclesAfter);
        EXPECT_EQ(store.getInt("BestUnits1", -1), c.unitsAfter);
        const std::string figures = text(level, "LevelCompleteFigures");
        // A match at position 0 means that the text starts this way. The third figure after it is
        // left open.
        EXPECT_EQ(figures.rfind("4 cycles \u00b7 1 unit \u00b7 ", 0), 0u) << figures;
        EXPECT_EQ(text(level, "LevelCompleteBest"), c.best);
    }
}

// A run that collects more cells after the fourth changes neither the figures nor the bests.
TEST(Solution, TheFiguresAreThoseOfTheFourthCell) {
    Player level("Level_1");
    solveLevel1(level);
    const std::string figures = text(level, "LevelCompleteFigures");
    // The run goes on after completion, giving later cells time to arrive.
    level.seconds(3);
    EXPECT_EQ(text(level, "LevelCompleteFigures"), figures);
    EXPECT_EQ(level.store().getInt("BestCycles1"), 4);
    // The stored best is also 4 cycles and 1 unit, and a tie does not beat the reference.
    const SolutionFigures reference{4, 1, 0};
    EXPECT_FALSE(SolutionFigures::beatsReference(level.store(), 1, reference));
    // One figure below the reference is enough when the other equals it.
    level.store().setInt("BestUnits1", 0);
    EXPECT_TRUE(SolutionFigures::beatsReference(level.store(), 1, reference));
}

// On the selection, a solved level whose best beats its reference solution wears a mark.
TEST(Solution, TheSelectionMarksALevelSolvedMoreCheaplyThanItsReference) {
    Content content(GameOptions::builtInContent());
    // The figures come from the level content, so the test still holds when a reference solution
    // changes. Each level asked for must have one.
    const auto reference = [&](int level) { return *LevelScene(content).read(level).reference; };
    TempFolder folder;
    const std::string file = folder.file("store.db");
    {
        // The block ends the life of this store before the game opens the same file.
        auto store = openStore(file);
        for (int level : {3, 4}) store->setInt("LevelDone" + std::to_string(level), 1);
        // Level 3 is one cycle better with equal units, while level 4 only equals its reference in
        // both figures.
        store->setInt(SolutionFigures::cyclesKey(3), reference(3).cycles - 1);
        store->setInt(SolutionFigures::unitsKey(3), reference(3).units);
        store->setInt(SolutionFigures::cyclesKey(4), reference(4).cycles);
        store->setInt(SolutionFigures::unitsKey(4), reference(4).units);
        store->flush();
    }
    Player game("Boot", file);
    game.frames(2);
    const auto marked = [&](int level) {
        return game.child("LevelButton_" + std::to_string(level), "BestMark").activeSelf();
    };
    EXPECT_TRUE(marked(3));
    EXPECT_FALSE(marked(4)) << "only as good as the reference";
    EXPECT_FALSE(marked(5)) << "not solved";
}

}  // namespace
}  // namespace cw
