// Tutorial 2 on level 2, step by step as a new player follows it, with the wrong taps that
// must not move it on.
#include <gtest/gtest.h>

#include "Scripts/Drop.h"
#include "Scripts/Pusher.h"
#include "Scripts/Tutorial_2.h"
#include "tests/tutorials/Lesson.h"

namespace cw {
namespace {

const Vec2 kFirst{3, 6}, kSecond{4, 5};

// Looks the component up anew on each call, so no pointer is held across frames.
int step(Lesson& level) {
    return level.get("Tutorial").getComponent<Tutorial_2>()->TutorialStep;
}

TEST(Tutorial2, EveryStepWithTheWrongTapsThatDoNotAdvance) {
    Lesson level(2);
    EXPECT_EQ(level.showing(), "tut1");
    // Off from the start; it is checked to be on after the RP tap, before the second Pusher is put
    // down.
    EXPECT_FALSE(level.colliderOn("GridCell (32)"));
    level.tap(kFirst);  // the tap mask is 0 before the first contact
    EXPECT_EQ(level.showing(), "tut1");

    level.put("Pusher", kFirst);
    EXPECT_EQ(level.showing(), "tut2");
    EXPECT_FALSE(level.get("Main Camera").getComponent<Drop>()->enabled());
    // Placing the unit changes the overlay but not the counter, which moves with the tap on the
    // unit.
    EXPECT_EQ(step(level), 0);

    level.tap(kFirst);
    EXPECT_EQ(step(level), 1);
    EXPECT_EQ(level.showing(), "tut3");
    EXPECT_EQ(level.find("PlayMenu"), nullptr) << "the unit menu stands in its place";
    level.tap("RotateLeft");  // not yet
    EXPECT_EQ(step(level), 1);
    level.tap("RP");
    EXPECT_EQ(step(level), 2);
    EXPECT_FALSE(level.unitAt(kFirst)->getComponent<Pusher>()->isRed);
    EXPECT_TRUE(level.colliderOn("GridCell (32)"));

    level.put("Pusher", kSecond);
    EXPECT_EQ(step(level), 3);
    // Overlay numbers are not step numbers: step 1 shows tut3, step 3 shows tut5.
    EXPECT_EQ(level.showing(), "tut5");
    level.tap(kFirst);  // the Pusher already selected
    EXPECT_EQ(step(level), 3);
    level.tap(kSecond);
    EXPECT_EQ(step(level), 4);
    level.tap("RotateLeft");
    EXPECT_EQ(step(level), 5);
    EXPECT_EQ(level.unitAt(kSecond)->transform().rotation(), 90);
    level.tap("RotateLeft");  // a menu button does not close the menu
    EXPECT_EQ(step(level), 5);
    // A second turn would have given 180, so 90 shows that the tap was ignored.
    EXPECT_EQ(level.unitAt(kSecond)->transform().rotation(), 90);
    // A tap away from the menu and the units ends the step, and PlayMenu comes back in place of
    // the unit menu.
    level.tap({6, 8});
    EXPECT_EQ(step(level), 6);
    EXPECT_NE(level.find("PlayMenu"), nullptr);

    // Empties the sounds gathered so far, so a "Play" found below comes from this tap.
    level.takeSounds();
    level.tap("Play_button");
    EXPECT_EQ(step(level), 7);
    const auto sounds = level.takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Play"), sounds.end());
    EXPECT_FALSE(level.colliderOn("Stop_button"));
    EXPECT_FALSE(level.store().has("2 3x6")) << "the lesson's run saves no board";
    // An assertion that stops the test, because the completion button tapped below exists only
    // once the level is solved.
    ASSERT_TRUE(level.runUntilSolved());
    EXPECT_EQ(level.showing(), "tut9");
    level.tap("LevelComplete_button");
    EXPECT_EQ(level.store().getInt("LevelDone2", 0), 1);
}

TEST(Tutorial2, ARepeatedFirstContactRepeatsItsStep) {
    Lesson level(2);
    level.put("Pusher", kFirst);
    GameObject& tutorial = level.get("Tutorial");
    // No unit is moved: the first area's component is switched on by hand, and the next frame lets
    // it act.
    TutorialParts::switchComponent(TutorialParts::area(tutorial, 0), true);  // the contact again
    level.frames(1);
    EXPECT_EQ(step(level), 0);
    EXPECT_EQ(level.showing(), "tut2");
}

}  // namespace
}  // namespace cw
