// Tutorial 1 on level 1, as a new player goes through it: the Pusher onto the marked square,
// Play, the four cells, the completion button.
#include <gtest/gtest.h>

#include "Scripts/Drag.h"
#include "Scripts/Tutorial_1.h"
#include "tests/tutorials/Lesson.h"

namespace cw {
namespace {

const Vec2 kMarked{3, 7};

TEST(Tutorial1, EveryStageOfTheLesson) {
    Lesson level(1);
    EXPECT_EQ(level.showing(), "tut1");
    for (const char* button :
         {"Stop_button", "Play_button", "StepPlay_button", "SpeedX2_button", "SpeedX4_button"})
        EXPECT_FALSE(level.colliderOn(button)) << button;
    EXPECT_FALSE(level.get("Main Camera").getComponent<Drag>()->enabled());

    level.tap("Play_button");  // no collider yet: nothing happens
    EXPECT_FALSE(level.get("Main Camera").getComponent<PlayMenu>()->_play);
    EXPECT_EQ(level.showing(), "tut1");

    level.put("Pusher", kMarked);
    EXPECT_EQ(level.showing(), "tut2");
    EXPECT_TRUE(level.colliderOn("Play_button"));
    EXPECT_FALSE(level.colliderOn("Stop_button"));

    level.tap("Play_button");
    EXPECT_EQ(level.showing(), "");
    EXPECT_TRUE(level.get("Main Camera").getComponent<PlayMenu>()->_play);
    ASSERT_TRUE(level.runUntilSolved());
    EXPECT_EQ(level.showing(), "tut3");
    EXPECT_EQ(level.get("Tutorial").getComponent<Tutorial_1>()->CollectCount, 4);

    level.tap("LevelComplete_button");
    EXPECT_EQ(level.store().getInt("LevelDone1", 0), 1);
}

TEST(Tutorial1, AUnitOffTheMarkChangesNothing) {
    Lesson level(1);
    level.place("Pusher", {2, 7});  // an obstacle: the unit goes back to the palette
    level.frames(2);
    EXPECT_EQ(level.showing(), "tut1");
    EXPECT_FALSE(level.colliderOn("Play_button"));
}

TEST(Tutorial1, WithoutTheStartMessageNothingIsShownOrSwitchedOff) {
    Lesson level(1, false);
    EXPECT_EQ(level.showing(), "");
    EXPECT_TRUE(level.colliderOn("Stop_button"));
    EXPECT_TRUE(level.get("Main Camera").getComponent<Drag>()->enabled());
}

TEST(Tutorial1, LeavingTheLevelErasesItsSavedBoard) {
    Lesson level(1);
    level.put("Pusher", kMarked);
    level.tap("Play_button");  // the first run start saves the board
    level.frames(1);
    EXPECT_TRUE(level.store().has("1 3x7"));
    level.world().loadScene("Level_2");
    level.frames(2);
    EXPECT_FALSE(level.store().has("1 3x7"));
}

}  // namespace
}  // namespace cw
