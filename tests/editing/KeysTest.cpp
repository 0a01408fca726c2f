// The keyboard, pressed as a player would on Level_3: each key does what its button does.
#include <gtest/gtest.h>

#include <algorithm>

#include "Player.h"
#include "Scripts/AnyUnitKind.h"
#include "Scripts/CounterInt.h"
#include "Scripts/GameManager.h"
#include "Scripts/MenuIcons.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/ScreenMessage.h"
#include "tests/tutorials/Lesson.h"

namespace cw {
namespace {

// Each test gets a freshly started Player on Level_3 with three Pushers allowed, so nothing a key
// does carries over to the next test. Tests that go through a table of keys build a new Player for
// each row for the same reason. The helpers look objects up by name on every call and keep no
// references.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.started());
        level.allow("Pusher", 3);
    }
    // The tap on the cell just filled selects the unit and opens UnitMenu1, which the unit keys
    // need. The unit belongs to the level, so the reference is good only while the unit lives.
    GameObject& selectedPusher() {
        GameObject& unit = level.put("Pusher", {4, 5});
        level.tap({4, 5});
        return unit;
    }
    PlayMenu& controls() { return *level.get("Main Camera").getComponent<PlayMenu>(); }
    // The line under the board, read as one line however it is broken.
    std::string notice() {
        std::string text = level.get(ScreenMessage::kObjectName).getComponent<TextLabel>()->text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    Player level{"Level_3"};
};

TEST_F(Keys, TheRunKeysPressTheRunButtons) {
    struct Case {
        const char* key;
        float timeScale;
        const char* highlight;
    };
    // The digits differ in speed and in the button that lights up. "s" and "right" share the step
    // button, and "space" must match "1" in both columns.
    for (Case c : {Case{"1", 1, "PlayButton_active"},
                   {"2", 3, "SeedX2Button_active"},
                   {"3", 4.5f, "SeedX4Button_active"},
                   {"s", 1, "StepPlayButton_active"},
                   {"right", 1, "StepPlayButton_active"},
                   {"space", 1, "PlayButton_active"}}) {
        // A run started by one key would still be going for the next, where "space" stops it, so
        // every row starts its own level.
        Player run("Level_3");
        run.allow("Pusher", 1);
        // One unit has to stand on the board, because an empty board refuses to run and shows a
        // notice instead.
        run.put("Pusher", {4, 5});
        run.key(c.key);
        EXPECT_TRUE(run.get("Main Camera").getComponent<PlayMenu>()->_play) << c.key;
        EXPECT_EQ(run.world().time().timeScale, c.timeScale) << c.key;
        EXPECT_TRUE(run.child("PlayMenu", c.highlight).activeSelf()) << c.key;
    }
}

TEST_F(Keys, SpaceStopsTheRunGoing) {
    level.put("Pusher", {4, 5});
    level.key("space");
    level.seconds(0.5);
    level.key("space");
    // The reload needs a frame to happen. controls() then finds the PlayMenu of the new scene,
    // where a reference taken earlier would point into the old one.
    level.frames(1);
    EXPECT_FALSE(controls()._play) << "the scene was reloaded";
}

TEST_F(Keys, SpaceOnAnEmptyBoardSaysWhyNothingRuns) {
    level.tap({1, 10});  // the goal line goes at the first touch
    EXPECT_EQ(notice(), "");
    level.key("space");
    EXPECT_FALSE(controls()._play);
    EXPECT_NE(notice().find("drag units from the palette"), std::string::npos) << notice();
    level.tap({1, 10});
    EXPECT_EQ(notice(), "") << "the next press puts it away";
}

TEST_F(Keys, TheUnitKeysActOnTheSelectedUnit) {
    struct Case {
        const char* key;
        float rotation;
        int number;
        bool red;
    };
    // Every row starts from rotation 0, number 1 and red. "e" turns the other way from "q", so 0
    // becomes 270 and not -90. "-" also ends on 2: with two Pushers on the board, stepping down
    // from 1 wraps round instead of reaching 0.
    for (Case c : {Case{"q", 90, 1, true},
                   {"e", 270, 1, true},
                   {"p", 0, 1, false},
                   {"=", 0, 2, true},
                   {"shift+=", 0, 2, true},
                   {"keypad +", 0, 2, true},
                   {"-", 0, 2, true}}) {
        Player edit("Level_3");
        edit.allow("Pusher", 2);
        edit.put("Pusher", {2, 9});
        GameObject& unit = edit.put("Pusher", {4, 5});
        edit.tap({4, 5});
        // The number is fixed at 1 whatever placing the units gave it. The menu is already open by
        // then, so it is sent Init again before the key is pressed.
        unit.sendMessage("SetCounter", 1);
        edit.get("UnitMenu1").sendMessage("Init");
        edit.key(c.key);
        EXPECT_EQ(unit.transform().rotation(), c.rotation) << c.key;
        EXPECT_EQ(unit.getComponent<CounterInt>()->counterInt, c.number) << c.key;
        EXPECT_EQ(unitIsRed(unit), c.red) << c.key;
    }
}

TEST_F(Keys, DeleteRemovesTheSelectedUnitAndEscapeClosesTheMenu) {
    selectedPusher();
    level.key("escape");
    level.frames(1);
    EXPECT_EQ(level.find("UnitMenu1"), nullptr);
    EXPECT_NE(level.find("PlayMenu"), nullptr);
    EXPECT_NE(level.unitAt({4, 5}), nullptr);
    // Escape closed the menu and dropped the selection, so the unit is tapped again before Delete
    // has something to act on.
    level.tap({4, 5});
    level.key("delete");
    level.frames(1);
    EXPECT_EQ(level.unitAt({4, 5}), nullptr);
    EXPECT_NE(level.find("PlayMenu"), nullptr);
}

TEST_F(Keys, UnitKeysWithNoUnitSelectedOrDuringARunDoNothing) {
    GameObject& unit = level.put("Pusher", {4, 5});
    level.key("q");
    EXPECT_EQ(unit.transform().rotation(), 0.f);
    level.tap({4, 5});
    level.key("space");  // the menu closes, the run starts
    level.key("q");
    level.key("delete");
    EXPECT_EQ(unit.transform().rotation(), 0.f);
    EXPECT_NE(level.unitAt({4, 5}), nullptr);
}

TEST_F(Keys, HOrQuestionMarkShowsTheKeysAndAnyKeyPutsThemAway) {
    for (const char* key : {"h", "shift+/"}) {
        level.key(key);
        EXPECT_NE(level.find("HelpOverlay"), nullptr) << key;
        level.key("space");
        level.frames(1);
        EXPECT_EQ(level.find("HelpOverlay"), nullptr) << key;
        EXPECT_FALSE(controls()._play) << "the key that closes the help does nothing else";
    }
}

// In the game started from "Boot", Escape closes the unit menu before it opens the in-game menu.
TEST(KeysInTheGame, EscapeClosesTheUnitMenuFirst) {
    Player game(3);
    ASSERT_TRUE(game.started());
    // Held across all three presses: the first Escape must leave this menu closed, the second
    // opens it and the third closes it.
    GameObject& menu =
        *game.world().findWithTag("GameManager")->getComponent<GameManager>()->SoundMenu;
    game.put("Pusher", {4, 5});
    game.tap({4, 5});
    ASSERT_NE(game.find("UnitMenu1"), nullptr);
    game.key("escape");
    game.frames(1);
    EXPECT_EQ(game.find("UnitMenu1"), nullptr);
    EXPECT_FALSE(menu.activeSelf());
    game.key("escape");
    EXPECT_TRUE(menu.activeSelf());
    game.key("escape");
    EXPECT_FALSE(menu.activeSelf());
}

// The first lesson switches the run buttons off until the Pusher is placed; the keys obey.
TEST(KeysInALesson, AKeyPressesOnlyWhatATapCould) {
    Lesson level(1);
    level.key("space");
    EXPECT_FALSE(level.get("Main Camera").getComponent<PlayMenu>()->_play);
    level.put("Pusher", {3, 7});
    level.key("space");
    EXPECT_TRUE(level.get("Main Camera").getComponent<PlayMenu>()->_play);
}

}  // namespace
}  // namespace cw
