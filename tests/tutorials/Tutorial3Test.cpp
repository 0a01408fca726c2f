// Tutorial 3 on level 32 and its unit menu, as a new player follows the Swapper lesson, with
// the contacts, taps and "NextStep" messages that come at the wrong step.
#include <gtest/gtest.h>

#include "Scripts/Swapper.h"
#include "Scripts/Tutorial_3.h"
#include "tests/tutorials/Lesson.h"

namespace cw {
namespace {

const Vec2 kFirst{1, 7}, kSecond{2, 8}, kSwapper{4, 4}, kPointTwo{7, 6};

int step(Lesson& level) {
    return level.get("Tutorial").getComponent<Tutorial_3>()->TutorialStep;
}

// A swap point's button dragged so that the marker, riding above the finger, lands on `cell`.
void dragPoint(Lesson& level, const char* point, Vec2 cell) {
    level.drag(level.at("UnitMenu3_tut", point), {cell.x, cell.y - 0.25f});
    level.frames(1);
}

// The lesson up to the tap that opens the Swapper's menu (step 3).
void toTheMenu(Lesson& level) {
    level.put("Pusher", kFirst);
    level.put("Pusher", kSecond);
    level.tap(kSwapper);
}

TEST(Tutorial3, EveryStepOfTheSwapperLesson) {
    Lesson level(32);
    EXPECT_EQ(level.showing(), "tut1");
    EXPECT_FALSE(level.colliderOn("Swapper_icon"));
    EXPECT_FALSE(level.colliderOn("GridCell (22)"));
    level.put("Pusher", kFirst);
    EXPECT_EQ(step(level), 1) << "one contact, one step";
    EXPECT_TRUE(level.colliderOn("GridCell (22)"));
    level.put("Pusher", kSecond);
    EXPECT_EQ(step(level), 2);
    EXPECT_EQ(level.showing(), "tut3");

    level.tap(kSwapper);
    EXPECT_EQ(step(level), 3);
    EXPECT_EQ(level.find("PlayMenu"), nullptr);
    EXPECT_TRUE(level.colliderOn("GridCell (24)"));
    EXPECT_FALSE(level.colliderOn("GridCell (37)"));
    level.tap(level.at("UnitMenu3_tut", "PointOne"));
    EXPECT_EQ(step(level), 4);
    dragPoint(level, "PointOne", kFirst);
    EXPECT_EQ(step(level), 5) << "placing point one sends NextStep";
    auto& swapper = *level.unitAt(kSwapper)->getComponent<Swapper>();
    EXPECT_EQ(swapper.PointOne->transform().position().xy(), kFirst);

    level.tap(level.at("UnitMenu3_tut", "PointTwo"));
    EXPECT_EQ(step(level), 6);
    EXPECT_EQ(level.showing(), "tut6") << "the first of two turns";
    EXPECT_FALSE(level.colliderOn("GridCell (37)"));
    level.get("Tutorial").sendMessage("NextStep");  // at the wrong step
    EXPECT_EQ(step(level), 6);
    level.tap(level.at("UnitMenu3_tut", "PointTwo"));
    EXPECT_EQ(step(level), 7);
    EXPECT_TRUE(level.colliderOn("GridCell (37)"));
    dragPoint(level, "PointTwo", kPointTwo);
    EXPECT_EQ(step(level), 8);
    EXPECT_EQ(swapper.PointTwo->transform().position().xy(), kPointTwo);
    EXPECT_EQ(swapper.PointTwoSprite->transform().rotation(), 270);

    level.tap(level.at("UnitMenu3_tut", "PointOne"));  // its collider is off: empty space
    EXPECT_EQ(step(level), 9);
    EXPECT_EQ(level.find("UnitMenu3_tut"), nullptr);
    EXPECT_EQ(step(level), 9);
    EXPECT_TRUE(level.colliderOn("Play_button"));
    EXPECT_FALSE(level.colliderOn("SpeedX2_button"));
    level.takeSounds();
    level.tap("Play_button");
    EXPECT_EQ(step(level), 10);
    const auto sounds = level.takeSounds();
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "Play"), sounds.end()) << "a silent start";
    ASSERT_TRUE(level.runUntilSolved());
    EXPECT_EQ(level.showing(), "");
    level.tap("LevelComplete_button");
    EXPECT_EQ(level.store().getInt("LevelDone32", 0), 1);
}

TEST(Tutorial3, TheMenuSendsNextStepOnlyForTheLessonsPlacements) {
    Lesson level(32);
    toTheMenu(level);
    auto* menu = level.get("UnitMenu3_tut").getComponent<UnitMenu_tut>();
    menu->setEnabled(true);
    // Point two first, on the one square that is on: placed, but not the lesson's next step.
    dragPoint(level, "PointTwo", kFirst);
    EXPECT_EQ(step(level), 3);
    auto& swapper = *level.unitAt(kSwapper)->getComponent<Swapper>();
    EXPECT_TRUE(swapper.PointTwo->activeSelf());
    // Then point one onto the same square: it is not moved, and nothing is sent.
    level.tap(level.at("UnitMenu3_tut", "PointOne"));  // the lesson turns it and moves on
    dragPoint(level, "PointOne", kFirst);
    EXPECT_EQ(step(level), 4);
    EXPECT_FALSE(swapper.PointOne->activeSelf());
}

TEST(Tutorial3, ATapOnTheTutorialMenuTurnsNothingOutsideItsStep) {
    Lesson level(32);
    toTheMenu(level);
    auto* menu = level.get("UnitMenu3_tut").getComponent<UnitMenu_tut>();
    menu->setEnabled(true);
    level.takeSounds();
    level.tap(level.at("UnitMenu3_tut", "PointTwo"));  // TutorialStep of the template is 0
    EXPECT_EQ(level.child("UnitMenu3_tut", "PointTwo").getComponent<SpriteRenderer>()->sprite,
              "sprites_55");
    EXPECT_TRUE(level.takeSounds().empty());
}

}  // namespace
}  // namespace cw
