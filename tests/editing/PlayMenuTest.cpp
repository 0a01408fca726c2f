// The play bar and the completion button, through taps on Level_1: run modes and speeds,
// Stop, and solving the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Player.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/Logic.h"
#include "Scripts/MenuIcons.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/ProgressBar.h"
#include "platform/store/Store.h"

namespace cw {
namespace {

// Matches the name anywhere in the list, so other sounds raised in the same span do not matter.
// The callers pass takeSounds(), which empties the player's list, so a sound checked once is not
// there for the next check.
bool heard(const std::vector<std::string>& sounds, const char* name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// Each test gets its own Player on Level_1 with the default in-memory store, so no save or point
// count carries over from one test to the next.
class PlayBar : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test taps buttons on a scene that
    // did not start.
    void SetUp() override { ASSERT_TRUE(level.started()); }
    // Puts the one allowed Pusher on the cell that solves the level. The extra frame lets the
    // release take effect before the unit is looked up, and the sounds of placing are dropped so
    // that later checks hear only what the buttons raise.
    void placeSolution() {
        level.place("Pusher", {2, 7});
        level.frames(1);
        ASSERT_NE(level.unitAt({2, 7}), nullptr);
        level.takeSounds();
    }
    // Looked up by name on each call rather than kept, so it also finds the new camera after Stop
    // has reloaded the scene.
    GameObject& camera() { return level.get("Main Camera"); }
    PlayMenu& controls() { return *camera().getComponent<PlayMenu>(); }
    // Which of the four highlights show, in the order Play, Step, X2, X4.
    std::vector<bool> highlights() {
        auto& icons = *level.get("PlayMenu").getComponent<MenuIcons>();
        return {icons.PlayButton_active->activeSelf(), icons.StepPlayButton_active->activeSelf(),
                icons.SeedX2Button_active->activeSelf(), icons.SeedX4Button_active->activeSelf()};
    }
    int collected() { return level.get("ProgressBar").getComponent<ProgressBar>()->progress; }

    Player level{"Level_1"};
};

TEST_F(PlayBar, WithAnEmptyBoardNoButtonReacts) {
    for (const char* button : {"Play_button", "SpeedX4_button", "Stop_button"}) level.tap(button);
    level.frames(1);
    EXPECT_FALSE(controls()._play);
    EXPECT_TRUE(camera().getComponent<Drop>()->enabled());
    EXPECT_TRUE(level.takeSounds().empty());
    EXPECT_EQ(level.world().time().timeScale, 1.f);
}

TEST_F(PlayBar, RunButtonsSetTheSpeedAndTheHighlight) {
    placeSolution();
    struct Case {
        const char* button;
        float timeScale;
        std::vector<bool> highlights;
        const char* sound;
    };
    // The rows run in order on one run without a Stop between them, so each starts from the mode
    // the row before left: X4 is reached once from X2 and once from Step. The X2 and X4 buttons
    // set 3 and 4.5, not 2 and 4.
    const Case cases[] = {
        {"Play_button", 1.0f, {true, false, false, false}, "Play"},
        {"SpeedX2_button", 3.0f, {false, false, true, false}, "Play"},
        {"SpeedX4_button", 4.5f, {false, false, false, true}, "Play"},
        {"StepPlay_button", 1.0f, {false, true, false, false}, "StepPlay"},
        {"SpeedX4_button", 4.5f, {false, false, false, true}, "Play"},
        {"Play_button", 1.0f, {true, false, false, false}, "Play"},
    };
    for (const Case& c : cases) {
        level.tap(c.button);
        EXPECT_EQ(level.world().time().timeScale, c.timeScale) << c.button;
        EXPECT_EQ(highlights(), c.highlights) << c.button;
        EXPECT_TRUE(heard(level.takeSounds(), c.sound)) << c.button;
        EXPECT_TRUE(controls()._play);
        EXPECT_FALSE(camera().getComponent<Drop>()->enabled())
            << "editing is off once a run starts";
        EXPECT_FALSE(camera().getComponent<Drag>()->enabled());
    }
}

// The board is saved at the first run start of the scene only.
TEST_F(PlayBar, TheFirstRunStartSavesTheBoard) {
    placeSolution();
    level.tap("StepPlay_button");
    EXPECT_EQ(level.store().getString("1 2x7"), "PushPull 0 Red 1 false");
    // A cell without a unit is written too, as "Empty", rather than left out of the store.
    EXPECT_EQ(level.store().getString("1 6x9"), "Empty");
    // A second save would write the unit's text over this mark, so finding "marked" after the Play
    // tap shows that nothing was saved again.
    level.store().setString("1 2x7", "marked");
    level.tap("Play_button");
    EXPECT_EQ(level.store().getString("1 2x7"), "marked");
}

// The window's demonstration starts its run from code, marked as started first: the run goes
// as a Play press starts it, with editing off and Stop live, but the board is not saved.
TEST_F(PlayBar, ARunStartedFromCodeAfterTheMarkSavesNothing) {
    placeSolution();
    // Must be set before startRun, which otherwise takes this for the scene's first run and saves
    // the board.
    controls()._play = true;
    controls().startRun();
    level.frames(1);
    EXPECT_TRUE(camera().getComponent<Logic>()->isActive);
    EXPECT_FALSE(camera().getComponent<Drop>()->enabled());
    EXPECT_FALSE(camera().getComponent<Drag>()->enabled());
    EXPECT_EQ(highlights(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(level.store().has("1 2x7"));
    level.drag({2, 7}, {0, 7});
    EXPECT_NE(level.unitAt({2, 7}), nullptr) << "the running machine cannot be taken apart";
    level.tap("Stop_button");
    EXPECT_TRUE(heard(level.takeSounds(), "Reset"));
}

// A step press during a step run already highlighted changes neither speed nor highlight.
TEST_F(PlayBar, StepTappedInStepModeKeepsItsModeButStillSteps) {
    placeSolution();
    level.tap("StepPlay_button");
    // No button sets 2 (they set 1, 3 or 4.5), so a step tap that wrote its speed again would show
    // up as 1.
    level.world().time().timeScale = 2;  // someone else's setting, left alone
    level.tap("StepPlay_button");
    EXPECT_EQ(level.world().time().timeScale, 2.f);
    EXPECT_EQ(highlights(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(heard(level.takeSounds(), "StepPlay"));
}

TEST_F(PlayBar, StopBeforeAnyRunDoesNothing) {
    placeSolution();
    // Remembered to tell whether the scene was rebuilt: a reload would put a new camera with a new
    // Logic in its place.
    Logic* logic = camera().getComponent<Logic>();
    level.tap("Stop_button");
    level.frames(1);
    EXPECT_EQ(camera().getComponent<Logic>(), logic);
    EXPECT_TRUE(level.takeSounds().empty());
}

// Stop reloads the scene: the board saved at the run start comes back when it is loaded.
TEST_F(PlayBar, StopReloadsTheLevelAsSavedAtTheRunStart) {
    placeSolution();
    level.tap("SpeedX4_button");
    level.seconds(1);
    // A Ref turns false once its object is destroyed, where a plain pointer would be left dangling
    // after the reload.
    Ref<GameObject> before = &camera();
    level.tap("Stop_button");
    EXPECT_TRUE(heard(level.takeSounds(), "Reset"));
    level.frames(1);
    EXPECT_FALSE(before) << "the old scene is gone";
    EXPECT_FALSE(controls()._play);
    EXPECT_EQ(level.world().time().timeScale, 1.f);
    EXPECT_EQ(level.unitAt({2, 7}), nullptr) << "no game manager: nothing loads the board";
    // Asks for the saved board by hand, in place of the game manager this scene lacks.
    camera().sendMessage("LoadLevel");
    level.frames(2);
    ASSERT_NE(level.unitAt({2, 7}), nullptr);
    // The restored Pusher counts against the allowance: 1 allowed less 1 on the board leaves 0,
    // shown as an empty label.
    EXPECT_EQ(level.child("Icon_menu", "Pusher_text").getComponent<TextLabel>()->text, "");
}

TEST_F(PlayBar, TheFourthCellSolvesTheLevelAndTheButtonRecordsIt) {
    placeSolution();
    level.tap("SpeedX4_button");
    // Stops in the very frame the third cell arrives, so the checks below see the state just
    // before solving. The limit of 1200 frames, 20 seconds, keeps a stuck machine from looping
    // forever.
    for (int i = 0; i < 60 * 20 && collected() < 3; ++i) level.frames(1);
    ASSERT_EQ(collected(), 3);
    EXPECT_EQ(level.get("ProgressBar").getComponent<SpriteRenderer>()->sprite, "progress_3");
    EXPECT_EQ(level.find("LevelComplete_button"), nullptr);
    for (int i = 0; i < 60 * 10 && collected() < 4; ++i) level.frames(1);
    ASSERT_EQ(collected(), 4);
    EXPECT_EQ(level.get("ProgressBar").getComponent<SpriteRenderer>()->sprite, "progress_4");
    EXPECT_EQ(level.find("Icon_menu"), nullptr) << "the palette is hidden";
    // This also empties the list of the first four cells' sounds, so the "Collect" expected
    // further down must come from a later cell.
    EXPECT_TRUE(heard(level.takeSounds(), "LevelComplete"));
    ASSERT_NE(level.find("LevelComplete_button"), nullptr);
    EXPECT_EQ(level.get("LevelCompleteText").getComponent<TextLabel>()->text,
              "LEVEL COMPLETED    +2 Hint Points");

    level.seconds(1);  // the run goes on: later cells only sound
    EXPECT_GT(collected(), 4);
    EXPECT_TRUE(heard(level.takeSounds(), "Collect"));
    int buttons = 0;
    // Walks all objects because a lookup by name returns just one and would hide a second button
    // made by the fifth cell.
    for (auto& o : level.world().objects()) buttons += o->name() == "LevelComplete_button";
    EXPECT_EQ(buttons, 1);

    level.tap("LevelComplete_button");
    EXPECT_EQ(level.store().getInt("LevelDone1"), 1);
    EXPECT_EQ(level.store().getInt("HintPoints"), 2) << "no points stored before: 0 + 2";
    // Back from the 4.5 that the X4 button had set.
    EXPECT_EQ(level.world().time().timeScale, 1.f);
    EXPECT_FALSE(controls().enabled());
    EXPECT_TRUE(heard(level.takeSounds(), "Transition"));
}

struct RewardCase {
    const char* name;
    bool solvedBefore;
    int pointsBefore;
    int pointsAfter;
};

// The reward is 2 points, given only if the level was not marked done, and the sum stops at the
// largest int: from 2147483646 it gains 1, where plain addition would overflow.
TEST(PlayBarAgain, HintPointsComeOnceAndSaturateAndTheMarkIsAlwaysWritten) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const RewardCase cases[] = {
        {"solving again earns nothing", true, 7, 7},
        {"a count at the top stays there", false, kMost, kMost},
        {"a count one short of the top", false, kMost - 1, kMost},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player level("Level_1");
        // Written after the scene has started, so the reward must depend on the mark as it stands
        // later, not on a value read at start-up.
        if (c.solvedBefore) level.store().setInt("LevelDone1", 1);
        level.store().setInt("HintPoints", c.pointsBefore);
        level.place("Pusher", {2, 7});
        level.tap("SpeedX4_button");
        auto& progress = *level.get("ProgressBar").getComponent<ProgressBar>();
        for (int i = 0; i < 60 * 30 && progress.progress < 4; ++i) level.frames(1);
        ASSERT_NE(level.find("LevelComplete_button"), nullptr);
        // The text follows the done mark alone: it promises +2 even where the full count can take
        // one point or none.
        EXPECT_EQ(level.get("LevelCompleteText").getComponent<TextLabel>()->text,
                  c.solvedBefore ? "LEVEL COMPLETED" : "LEVEL COMPLETED    +2 Hint Points");
        level.tap("LevelComplete_button");
        EXPECT_EQ(level.store().getInt("HintPoints"), c.pointsAfter);
        EXPECT_EQ(level.store().getInt("LevelDone1"), 1);
    }
}

}  // namespace
}  // namespace cw
