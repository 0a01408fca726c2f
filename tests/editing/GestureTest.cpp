// The pointer rules shared by the editing controllers, as a finger meets them on Level_1:
// taps against drags, the lift of a carried unit, set-down tests and the input gate.
#include <gtest/gtest.h>

#include "Player.h"
#include "Scripts/CounterInt.h"
#include "Scripts/GameManager.h"
#include "Scripts/Gesture.h"
#include "platform/physics/Physics.h"

namespace cw {
namespace {

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.started());
        level.allow("Pusher", 5);
        level.place("Pusher", home);
        level.frames(2);
        ASSERT_NE(level.unitAt(home), nullptr);
        level.takeSounds();
    }
    void TearDown() override { GameManager::isGameOnPause = GameManager::_onFade = false; }

    Player level{"Level_1"};
    const Vec2 home{4, 5};
};

// Press and release within 0.1 world units is a tap: it selects; beyond, the unit is carried.
TEST_F(Gestures, MovesUpToTheThresholdAreTapsBeyondItDrags) {
    struct Case {
        float slide;
        bool carried;
    };
    for (Case c : {Case{0.095f, false}, Case{0.105f, true}}) {
        GameObject* unit = level.unitAt(home);
        ASSERT_NE(unit, nullptr);
        level.press(home);
        level.move({home.x + c.slide, home.y});
        level.release({home.x + c.slide, home.y});
        level.frames(2);
        EXPECT_EQ(level.unitAt(home), unit) << c.slide;
        EXPECT_EQ(level.find("UnitMenu1") != nullptr, !c.carried) << c.slide;
        const auto sounds = level.takeSounds();
        const char* expected = c.carried ? "Drag" : "Select";
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), expected), sounds.end()) << c.slide;
        level.tap({1, 10});  // empty space: closes any menu
    }
}

TEST_F(Gestures, TheCarryStartsWhenTheMoveIsSeenAndFollowsFromTheNextFrame) {
    GameObject& unit = *level.unitAt(home);
    level.press(home);
    level.move({4.3f, 5});
    EXPECT_EQ(unit.transform().position().xy(), home) << "moved in the frame the carry began";
    EXPECT_FALSE(unit.getComponent<Collider>()->enabled()) << "a carried unit is found by no query";
    level.move({5.6f, 5.5f});
    EXPECT_EQ(unit.transform().position().xy(), (Vec2{5.6f, 5.75f}));
    level.release({5.6f, 5.5f});
    EXPECT_EQ(unit.transform().position().xy(), (Vec2{6, 6})) << "set into the cell under it";
    EXPECT_TRUE(unit.getComponent<Collider>()->enabled());
}

// The set-down test looks 0.25 above the finger.
TEST_F(Gestures, ReleasingJustUnderACellSetsTheUnitIntoIt) {
    struct Case {
        float fingerY;
        float cellY;
    };
    // Cell (6, 6) spans y 5.5 .. 6.5.
    for (Case c : {Case{5.3f, 6}, Case{5.2f, 5}}) {
        const Vec2 from = level.at("Pusher_icon");
        level.drag(from, {6, c.fingerY});
        level.frames(2);
        EXPECT_NE(level.unitAt({6, c.cellY}), nullptr) << c.fingerY;
        if (GameObject* u = level.unitAt({6, c.cellY})) u->destroy();
        level.frames(2);
    }
}

TEST_F(Gestures, SetDownOnOccupiedOffBoardOrOwnCell) {
    GameObject& unit = *level.unitAt(home);
    level.place("Pusher", {2, 5});
    level.frames(2);
    level.takeSounds();

    level.drag(home, {2, 5 - 0.25f});  // onto the other unit: back home
    EXPECT_EQ(unit.transform().position().xy(), home);
    EXPECT_EQ(level.takeSounds().back(), "Drop");

    level.drag(home, {3, 8 - 0.25f});  // onto the obstacle: back home
    EXPECT_EQ(unit.transform().position().xy(), home);

    level.drag(home, {4.2f, 5.1f - 0.25f});  // over its own cell: it stays
    EXPECT_EQ(unit.transform().position().xy(), home);

    level.drag(home, {4, 2.4f});  // below the board: deleted
    EXPECT_EQ(level.takeSounds().back(), "Delete");
    level.frames(1);
    EXPECT_EQ(level.unitAt(home), nullptr);
}

TEST_F(Gestures, ASwitchedOffCellIsNoBoard) {
    Collider* cell = level.world().get<Physics>().query({6, 9}, 256);
    ASSERT_NE(cell, nullptr);
    cell->setEnabled(false);
    level.place("Pusher", {6, 9});
    level.frames(2);
    EXPECT_EQ(level.unitAt({6, 9}), nullptr);
    EXPECT_EQ(level.takeSounds().back(), "Delete");
}

TEST_F(Gestures, TheGeneratorAndCollectorStayPut) {
    for (const char* fixed : {"Generator", "Collector"}) {
        const Vec2 at = level.at(fixed);
        level.drag(at, {6, 5});
        level.tap(at);
        level.frames(1);
        EXPECT_EQ(level.at(fixed), at) << fixed;
        EXPECT_EQ(level.find("UnitMenu1"), nullptr) << fixed;
    }
}

// A closed gate ignores presses and releases; a carry in progress still follows the finger.
TEST_F(Gestures, PressesAndReleasesWaitWhileTheGameIsPausedOrFading) {
    for (bool* gate : {&GameManager::isGameOnPause, &GameManager::_onFade}) {
        *gate = true;
        level.tap(level.at("Pusher_icon"));
        level.tap(home);
        level.frames(1);
        EXPECT_EQ(level.world().findAll<CounterInt>().size(), 1u);
        EXPECT_EQ(level.find("UnitMenu1"), nullptr);
        *gate = false;
    }

    GameObject& unit = *level.unitAt(home);
    level.press(home);
    level.move({5, 5.75f});
    GameManager::isGameOnPause = true;
    level.release({5, 5.75f});
    level.hover({5.7f, 5.75f});
    // The finger passes through the camera's fitted size: equal to a float's rounding.
    EXPECT_LT((unit.transform().position().xy() - Vec2{5.7f, 6}).length(), 1e-4f)
        << "still carried";
    GameManager::isGameOnPause = false;
    level.tap({5.7f, 5.75f});
    EXPECT_EQ(unit.transform().position().xy(), (Vec2{6, 6}));
}

}  // namespace
}  // namespace cw
