// Mouse and touch, on Level_3: where a carried unit rides and lands, the highlight of the cell
// it would land on, and a drag that leaves the window.
#include <gtest/gtest.h>

#include "Player.h"

namespace cw {
namespace {

class Pointing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.started());
        level.allow("Pusher", 3);
    }
    GameObject* target() { return level.find("DropTarget"); }

    Player level{"Level_3"};
};

// Let go at y = 6.4: a finger's unit rides at 6.65, in the cell of y = 7; a mouse's unit sits
// under the pointer, in the cell of y = 6.
TEST_F(Pointing, AMouseSetsTheUnitOnTheCellUnderThePointer) {
    for (bool mouse : {false, true}) {
        Player run("Level_3");
        run.allow("Pusher", 1);
        run.useMouse(mouse);
        run.drag(run.at("Pusher_icon"), {2, 6.4f});
        run.frames(1);
        EXPECT_NE(run.unitAt({2, mouse ? 6.f : 7.f}), nullptr) << (mouse ? "mouse" : "touch");
    }
}

TEST_F(Pointing, TheCellACarriedUnitWouldLandOnIsHighlighted) {
    level.useMouse();
    level.put("Pusher", {4, 5});
    const auto tint = [&] { return target()->getComponent<SpriteRenderer>()->color; };
    level.press(level.at("Pusher_icon"));
    level.move({2, 7});
    level.move({2, 7});
    ASSERT_NE(target(), nullptr);
    EXPECT_EQ(target()->transform().position().xy(), (Vec2{2, 7}));
    const Color free = tint();
    level.move({4, 5});  // on the other Pusher
    level.move({4, 5});
    EXPECT_EQ(target()->transform().position().xy(), (Vec2{4, 5}));
    EXPECT_NE(tint(), free);
    EXPECT_GT(tint().r, tint().g) << "refused shows red";
    level.move({1, 10});  // no board cell
    level.move({1, 10});
    EXPECT_EQ(target(), nullptr);
    level.release({2, 7});
    level.frames(1);
    EXPECT_EQ(target(), nullptr) << "gone with the carry";
}

TEST_F(Pointing, ADragThatLeavesTheWindowPutsTheUnitBack) {
    level.put("Pusher", {4, 5});
    level.drag({4, 5}, {4, 20});  // above the top of the screen
    level.frames(1);
    EXPECT_NE(level.unitAt({4, 5}), nullptr);
    level.drag(level.at("Pusher_icon"), {4, -20});  // a new unit goes back to the palette
    level.frames(2);
    EXPECT_EQ(level.world().findAllWithTag("Unit").size(), 3u) << "generator, collector, Pusher";
    EXPECT_EQ(level.child("Icon_menu", "Pusher_text").getComponent<TextLabel>()->text, "2");
    level.drag({4, 5}, {4, 12.8f});  // off the board, in sight: deleted
    level.frames(1);
    EXPECT_EQ(level.unitAt({4, 5}), nullptr);
}

TEST_F(Pointing, APaletteIconNamesItsKindOnHoverOrOnAHeldFinger) {
    const auto tip = [&] {
        return level.child("Icon_menu", "Tip/Text").getComponent<TextLabel>()->text;
    };
    level.useMouse();
    level.hover(level.at("Mover_icon"));
    EXPECT_EQ(tip().rfind("Mover: ", 0), 0u) << tip();
    level.hover({4, 7});
    EXPECT_EQ(tip(), "");
    level.useMouse(false);
    level.press(level.at("Pusher_icon"));
    EXPECT_EQ(tip(), "") << "a finger must rest a moment";
    level.seconds(0.5);
    EXPECT_EQ(tip().rfind("Pusher: ", 0), 0u) << tip();
    level.move({3, 7});
    EXPECT_EQ(tip(), "") << "carrying now, not asking";
    level.release({3, 7});
}

}  // namespace
}  // namespace cw
