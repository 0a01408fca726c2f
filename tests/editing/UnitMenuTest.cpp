// The unit menu, through taps on its buttons on Level_3: numbers, turns, polarity, delete,
// the menu for each kind, and a Swapper's swap points.
#include <gtest/gtest.h>

#include <algorithm>

#include "Player.h"
#include "Scripts/CounterInt.h"
#include "Scripts/Drag.h"
#include "Scripts/Pusher.h"
#include "Scripts/Swapper.h"
#include "Scripts/UnitMenu.h"

namespace cw {
namespace {

// Looks for the name anywhere in the list, so other sounds made by the same action do not matter.
bool heard(const std::vector<std::string>& sounds, const char* name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.started());
        // Three of each kind covers the fullest board below, and the palette must show this 3
        // again once a deleted Pusher is returned.
        for (const char* kind : {"Pusher", "Mover", "RP", "Swapper"}) level.allow(kind, 3);
    }
    GameObject& put(const char* kind, Vec2 cell) { return level.put(kind, cell); }
    // The button's place is looked up at the moment of the tap, so the named menu has to be open.
    void press(const std::string& menu, const std::string& button) {
        level.tap(level.at(menu, button));
    }
    // The point (1, 10) is empty space, and a tap there drops the selection.
    void closeMenu() { level.tap({1, 10}); }
    std::string shownNumber(const std::string& menu) {
        return level.child(menu, "Counter").getComponent<TextLabel>()->text;
    }

    Player level{"Level_3"};
};

TEST_F(Menu, NumbersCycleThroughOneToTheCountOfUnits) {
    struct Case {
        int selected;
        const char* button;
        int expected;
    };
    // Three units in all, of two kinds, make the range 1 to 3: the count is of units on the board,
    // not of Pushers.
    GameObject& unit = put("Pusher", {2, 9});
    put("Pusher", {3, 9});
    put("Mover", {4, 9});
    // From 3 up wraps to 1, and from 1 down wraps to 3. The 5 lies above the count, and either
    // button brings it back into range: up gives 1, down gives 3.
    for (Case c : {Case{3, "CounterUp", 1},
                   {1, "CounterDown", 3},
                   {2, "CounterUp", 3},
                   {2, "CounterDown", 1},
                   {5, "CounterUp", 1},
                   {5, "CounterDown", 3}}) {
        // The number is set before the tap, so the menu opens on it. Closing the menu at the end
        // of the round lets the next tap open it anew.
        unit.sendMessage("SetCounter", c.selected);
        level.tap({2, 9});
        press("UnitMenu1", c.button);
        EXPECT_EQ(unit.getComponent<CounterInt>()->counterInt, c.expected)
            << c.button << " from " << c.selected;
        EXPECT_EQ(shownNumber("UnitMenu1"), std::to_string(c.expected));
        // Taking the sounds empties the list, so each round has to make its own click.
        EXPECT_TRUE(heard(level.takeSounds(), "ArrowClick"));
        closeMenu();
    }
}

// The counter buttons act on the press: sliding off before the release changes nothing back.
TEST_F(Menu, CounterButtonsActOnThePress) {
    GameObject& unit = put("Pusher", {2, 9});
    put("Pusher", {3, 9});
    level.tap({2, 9});
    // The unit starts at 1 with two on the board, so one step up gives 2. The release far from the
    // button must neither undo that step nor add another.
    level.press(level.at("UnitMenu1", "CounterUp"));
    level.move({1, 10});
    level.release({1, 10});
    EXPECT_EQ(unit.getComponent<CounterInt>()->counterInt, 2);
}

TEST_F(Menu, FourQuarterTurnsComeBackExactly) {
    GameObject& unit = put("Pusher", {3, 5});
    level.tap({3, 5});
    // The angles are compared exactly, so four turns may leave no rounding error, and every start
    // crosses the full circle once on the way.
    for (float start : {0.f, 90.f, 180.f, 270.f}) {
        for (const char* button : {"RotateLeft", "RotateRight"}) {
            // The menu stays open while the angle is changed under it, so its buttons must turn
            // from the unit's present angle and not from one remembered at opening.
            unit.transform().setRotation(start);
            for (int i = 0; i < 4; ++i) press("UnitMenu1", button);
            EXPECT_EQ(unit.transform().rotation(), start) << button << " x4 from " << start;
        }
        press("UnitMenu1", "RotateLeft");
        // Left adds 90. From 270 the sum is 360, so the expected value is normalized as well.
        EXPECT_EQ(unit.transform().rotation(), normalizeAngle(start + 90));
        press("UnitMenu1", "RotateRight");
        EXPECT_EQ(unit.transform().rotation(), start);
    }
    // Adding 90 alone would give 90.3, while the test wants exactly 90.
    unit.transform().setRotation(0.3f);  // a drifted angle snaps back onto the quarter turns
    press("UnitMenu1", "RotateLeft");
    EXPECT_EQ(unit.transform().rotation(), 90.f);
    EXPECT_TRUE(heard(level.takeSounds(), "RotateButton"));
}

TEST_F(Menu, ThePolarityButtonReversesTheUnitAndShowsIt) {
    GameObject& unit = put("Pusher", {3, 5});
    level.tap({3, 5});
    // A fresh Pusher is red, so the first press makes it green and the second red again.
    for (bool red : {false, true}) {
        press("UnitMenu1", "RP");
        EXPECT_EQ(unit.getComponent<Pusher>()->isRed, red);
        // The button has one child for each colour, and just the one that matches the unit may be
        // active.
        EXPECT_EQ(level.child("UnitMenu1", "RP/RP_Red").activeSelf(), red);
        EXPECT_EQ(level.child("UnitMenu1", "RP/RP_Green").activeSelf(), !red);
        EXPECT_TRUE(heard(level.takeSounds(), "RPButton"));
    }
}

TEST_F(Menu, EachKindGetsItsMenuInPlaceOfThePlayBar) {
    put("Pusher", {2, 9});
    GameObject& mover = put("Mover", {3, 9});
    put("RP", {4, 9});
    put("Swapper", {5, 9});
    ASSERT_NE(level.find("PlayMenu"), nullptr);

    level.tap({2, 9});
    level.frames(1);
    EXPECT_EQ(level.find("PlayMenu"), nullptr);
    GameObject* menu = level.find("UnitMenu1");
    ASSERT_NE(menu, nullptr);
    level.tap({3, 9});
    // The pointers are compared, so closing the menu and opening another of the same name would
    // fail.
    EXPECT_EQ(level.find("UnitMenu1"), menu) << "a kind of the same menu keeps it open";
    // The open menu has to switch its target to the Mover, whose number is 2 as the second unit
    // placed.
    EXPECT_EQ(menu->getComponent<UnitMenu>()->CurrentSelected.get(), &mover);
    EXPECT_EQ(shownNumber("UnitMenu1"), "2");

    for (auto [cell, name] : {std::pair{Vec2{4, 9}, "UnitMenu2"}, {Vec2{5, 9}, "UnitMenu3"}}) {
        level.tap(cell);
        level.frames(1);
        EXPECT_NE(level.find(name), nullptr);
        // Counting menus of all kinds shows that the previous one has gone, not merely that the
        // new one has come.
        EXPECT_EQ(level.world().findAll<UnitMenu>().size(), 1u) << name;
    }

    // Earlier sounds are dropped, so the opening sound found below belongs to this tap on the
    // empty cell.
    level.takeSounds();
    level.tap({6, 5});  // an empty cell
    level.frames(1);
    EXPECT_EQ(level.world().findAll<UnitMenu>().size(), 0u);
    EXPECT_NE(level.find("PlayMenu"), nullptr);
    EXPECT_TRUE(heard(level.takeSounds(), "PlayMenuOpen"));
    closeMenu();  // empty space with no menu open: no second play bar
    level.frames(1);
    int bars = 0;
    // A destroyed object can still be listed in the world for a while, so those waiting to be
    // removed are not counted.
    for (auto& o : level.world().objects()) bars += o->name() == "PlayMenu" && !o->destroyPending();
    EXPECT_EQ(bars, 1);
}

TEST_F(Menu, DeleteRemovesTheUnitAndTheMenuAndBringsThePlayBarBack) {
    put("Pusher", {2, 9});
    level.tap({2, 9});
    level.takeSounds();
    press("UnitMenu1", "Delete");
    // The whole list is compared: the play bar comes back without its opening sound after a
    // delete.
    EXPECT_EQ(level.takeSounds(), std::vector<std::string>{"Delete"});
    level.frames(1);
    EXPECT_EQ(level.unitAt({2, 9}), nullptr);
    EXPECT_EQ(level.find("UnitMenu1"), nullptr);
    GameObject* bar = level.find("PlayMenu");
    ASSERT_NE(bar, nullptr);
    // Drag keeps its own reference to the play bar, which must name the new bar and not the one
    // removed when the menu opened.
    EXPECT_EQ(level.get("Main Camera").getComponent<Drag>()->PlayMenuGO.get(), bar);
    EXPECT_EQ(level.child("Icon_menu", "Pusher_text").getComponent<TextLabel>()->text, "3");
}

TEST_F(Menu, CarryingTheSelectedUnitOffTheBoardClosesItsMenu) {
    put("Pusher", {2, 9});
    put("Pusher", {3, 9});
    level.tap({2, 9});
    // Row 2 lies below the board, so the unit is thrown away. The menu belongs to the unit at (2,
    // 9) and must not close for another one.
    level.drag({3, 9}, {4, 2});  // another unit: the menu stays
    level.frames(1);
    EXPECT_NE(level.find("UnitMenu1"), nullptr);
    level.takeSounds();
    level.drag({2, 9}, {4, 2});
    level.frames(1);
    EXPECT_EQ(level.find("UnitMenu1"), nullptr);
    EXPECT_NE(level.find("PlayMenu"), nullptr);
    // As with a delete, the bar returns silently; closing the menu by a tap on an empty cell does
    // play the sound.
    EXPECT_FALSE(heard(level.takeSounds(), "PlayMenuOpen"));
}

// Each test starts with one Swapper at (3, 7) and its menu already open.
class SwapPoints : public Menu {
protected:
    void SetUp() override {
        // The base setup has to run first, because it allows the Swapper that is placed next.
        Menu::SetUp();
        swapper = put("Swapper", {3, 7}).getComponent<Swapper>();
        level.tap({3, 7});
        level.frames(1);
        ASSERT_NE(level.find("UnitMenu3"), nullptr);
    }
    // Drags the menu's point button so that the carried marker lands on the cell.
    void dragPoint(const char* point, Vec2 cell) {
        // The marker is carried a quarter cell above the pointer, so the pointer is released that
        // much below the cell.
        level.drag(level.at("UnitMenu3", point), {cell.x, cell.y - 0.25f});
        level.frames(1);
    }
    static std::string face(GameObject& o) { return o.getComponent<SpriteRenderer>()->sprite; }
    GameObject& button(const char* point) { return level.child("UnitMenu3", point); }

    // The world owns the component; this pointer is good only while the Swapper stays on the
    // board.
    Swapper* swapper = nullptr;
};

TEST_F(SwapPoints, APointDraggedOntoAFreeCellIsPlacedThere) {
    dragPoint("PointOne", {2, 7});
    EXPECT_TRUE(swapper->PointOne->activeSelf());
    EXPECT_EQ(swapper->PointOne->transform().position().xy(), (Vec2{2, 7}));
    EXPECT_TRUE(heard(level.takeSounds(), "Drop"));

    dragPoint("PointTwo", {2, 7});  // the other point's cell: not moved
    EXPECT_FALSE(swapper->PointTwo->activeSelf());
    for (Vec2 blocked : {Vec2{5, 8}, Vec2{4, 6}, Vec2{1, 7}}) {  // obstacle, generator, no board
        dragPoint("PointTwo", blocked);
        EXPECT_FALSE(swapper->PointTwo->activeSelf()) << blocked.x << "," << blocked.y;
    }
    put("Pusher", {4, 7});  // a unit does not block a swap point
    // The Swapper is selected again after the new unit is put down, so that its menu is there for
    // the next drag.
    level.tap({3, 7});
    dragPoint("PointTwo", {4, 7});
    EXPECT_TRUE(swapper->PointTwo->activeSelf());
    EXPECT_EQ(swapper->PointTwo->transform().position().xy(), (Vec2{4, 7}));
}

// Taps step a point through dot, arrow at 0, 270, 180, 90, and back to the dot; a placed
// point's sign follows its button.
TEST_F(SwapPoints, TapsTurnThePointButtonAndItsPlacedSign) {
    // The point is placed first, since taps on the button leave the sign of an unplaced point
    // alone.
    dragPoint("PointOne", {2, 7});
    struct Look {
        const char* sprite;
        float angle;
    };
    // After the first arrow at 0, each tap takes the angle down by a quarter turn, with 270
    // standing for -90. The fifth tap returns to the dot and must also reset the angle to 0.
    for (Look l : {Look{"sprites_56", 0},
                   {"sprites_56", 270},
                   {"sprites_56", 180},
                   {"sprites_56", 90},
                   {"sprites_55", 0}}) {
        level.tap(level.at("UnitMenu3", "PointOne"));
        EXPECT_EQ(face(button("PointOne")), l.sprite);
        EXPECT_EQ(button("PointOne").transform().rotation(), l.angle);
        EXPECT_EQ(face(*swapper->PointOneSprite), l.sprite);
        EXPECT_EQ(swapper->PointOneSprite->transform().rotation(), l.angle);
        EXPECT_TRUE(heard(level.takeSounds(), "RotateButton"));
    }
}

TEST_F(SwapPoints, AnUnplacedPointTakesItsButtonsLookWhenPlaced) {
    level.tap(level.at("UnitMenu3", "PointTwo"));
    level.tap(level.at("UnitMenu3", "PointTwo"));  // arrow at 270
    // The button already shows an arrow here while the sign still has its dot; the look is copied
    // over only by the drag that follows.
    EXPECT_EQ(face(*swapper->PointTwoSprite), "sprites_55") << "an unplaced sign is not touched";
    dragPoint("PointTwo", {3, 8});
    EXPECT_EQ(face(*swapper->PointTwoSprite), "sprites_56");
    EXPECT_EQ(swapper->PointTwoSprite->transform().rotation(), 270.f);

    closeMenu();
    // The release at 4.75 lands the Swapper on row 5. The point has to keep its place on the board
    // and not move along with its unit.
    level.drag({3, 7}, {3, 5 - 0.25f});  // the Swapper moves; its point stays
    level.frames(1);
    EXPECT_EQ(swapper->PointTwo->transform().position().xy(), (Vec2{3, 8}));

    level.tap({3, 5});  // reopened, the menu shows the points as they are
    level.frames(1);
    // The reopened menu must take its look from the placed points: an arrow at 270 for point two
    // and the plain dot for point one, which was not touched.
    EXPECT_EQ(face(button("PointTwo")), "sprites_56");
    EXPECT_EQ(button("PointTwo").transform().rotation(), 270.f);
    EXPECT_EQ(face(button("PointOne")), "sprites_55");
}

}  // namespace
}  // namespace cw
