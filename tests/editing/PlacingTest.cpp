// Taking units from the palette: their numbers, and the palette's counts one frame later.
#include <gtest/gtest.h>

#include <vector>

#include "Player.h"
#include "Scripts/CounterInt.h"
#include "Scripts/LevelScene.h"
#include "platform/content/Content.h"
#include "platform/physics/Physics.h"

namespace cw {
namespace {

int numberOf(GameObject* unit) {
    return unit ? unit->getComponent<CounterInt>()->counterInt : -1;
}

const std::vector<Vec2> kFreeCells{{2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}, {2, 5}, {3, 5}};

// A new unit gets the smallest positive number no other unit carries.
TEST(Placing, NewUnitsTakeTheLowestFreeNumber) {
    struct Case {
        std::vector<int> onBoard;
        std::vector<int> next;  // the numbers of the units placed one after another
    };
    const Case cases[] = {
        {{}, {1, 2}},     {{1, 2, 3}, {4}},    {{1, 3}, {2, 4}},
        {{2, 3}, {1, 4}}, {{1, 2, 4}, {3, 5}}, {{5}, {1, 2}},
    };
    for (const Case& c : cases) {
        Player level("Level_1");
        level.allow("Pusher", 7);
        std::size_t cell = 0;
        for (int number : c.onBoard) {
            level.place("Pusher", kFreeCells[cell]);
            level.unitAt(kFreeCells[cell++])->sendMessage("SetCounter", number);
        }
        for (int expected : c.next) {
            level.place("Pusher", kFreeCells[cell]);
            EXPECT_EQ(numberOf(level.unitAt(kFreeCells[cell++])), expected)
                << "after " << testing::PrintToString(c.onBoard);
        }
    }
}

struct PaletteLook {
    std::string label;
    bool pressable;
    float alpha;
};

PaletteLook look(Player& level, const std::string& kind) {
    GameObject& icon = level.get("Icon_menu").transform().find(kind + "_icon")->gameObject();
    GameObject& label = level.get("Icon_menu").transform().find(kind + "_text")->gameObject();
    return {label.getComponent<TextLabel>()->text, icon.getComponent<Collider>()->enabled(),
            icon.getComponent<SpriteRenderer>()->color.a};
}

// The carried unit counts against its kind from the frame after the press; thrown away, it
// gives the allowance back one frame after the release.
TEST(Placing, ThePaletteRecountsOneFrameAfterTheChange) {
    Player level("Level_1");  // one Pusher allowed
    ASSERT_TRUE(level.started());
    EXPECT_EQ(look(level, "Pusher").label, "1");
    EXPECT_EQ(look(level, "Rotator").label, "") << "kinds the level leaves out";
    EXPECT_FALSE(look(level, "Rotator").pressable);

    const Vec2 icon = level.at("Pusher_icon");
    level.press(icon);
    EXPECT_TRUE(look(level, "Pusher").pressable) << "not recounted yet in the frame of the press";
    level.move({4, 4});
    EXPECT_EQ(look(level, "Pusher").label, "");
    EXPECT_FALSE(look(level, "Pusher").pressable);
    EXPECT_FLOAT_EQ(look(level, "Pusher").alpha, 10 / 255.f);

    level.move({4, 2.2f});
    level.release({4, 2.2f});  // off the board
    EXPECT_EQ(look(level, "Pusher").label, "");
    level.frames(1);
    EXPECT_EQ(look(level, "Pusher").label, "1");
    EXPECT_TRUE(look(level, "Pusher").pressable);
    EXPECT_FLOAT_EQ(look(level, "Pusher").alpha, 1);
    EXPECT_TRUE(level.world().findAllWithTag("Unit").size() == 2) << "only generator and collector";
}

TEST(Placing, AUsedUpKindCannotBeTakenAndMoreThanAllowedShowsNoNumber) {
    Player level("Level_1");
    level.place("Pusher", {2, 9});
    level.frames(1);
    level.place("Pusher", {3, 9});
    level.frames(1);
    EXPECT_EQ(level.unitAt({3, 9}), nullptr) << "the greyed icon is not pressed";

    level.allow("Pusher", 0);  // fewer than the board holds
    EXPECT_EQ(look(level, "Pusher").label, "");
    EXPECT_FALSE(look(level, "Pusher").pressable);
}

TEST(Placing, AnIconOfNoKnownNameCreatesNothing) {
    Player level("Level_1");
    GameObject& stray = level.world().create("Stray_icon");
    stray.setTag("Icon");
    stray.setLayer(7);
    stray.transform().setPosition({4, 4});
    stray.addComponent<BoxCollider>();
    level.drag({4, 4}, {2, 9 - 0.25f});
    level.frames(1);
    EXPECT_EQ(level.world().findAll<CounterInt>().size(), 0u);
    EXPECT_TRUE(level.takeSounds().empty());
}

TEST(Placing, AUnitOnAnOccupiedCellIsThrownAwayAndItsAllowanceComesBack) {
    Player level("Level_1");
    level.allow("Pusher", 2);
    level.place("Pusher", {2, 9});
    level.frames(1);
    for (Vec2 taken : {Vec2{2, 9}, Vec2{3, 8}, Vec2{3, 7}}) {  // a unit, an obstacle, the generator
        level.takeSounds();
        level.place("Pusher", taken);
        level.frames(1);
        EXPECT_EQ(level.world().findAll<CounterInt>().size(), 1u) << taken.x << "," << taken.y;
        EXPECT_EQ(level.takeSounds().back(), "Delete");
        EXPECT_EQ(look(level, "Pusher").label, "1");
    }
}

// A scene built with units standing (a tutorial's, the window's demonstration machine) counts
// them from its first frame, so the palette never offers more than the level allows.
TEST(Placing, UnitsTheSceneIsBuiltWithCountFromTheFirstFrame) {
    Player level("Level_1");
    LevelScene levels(level.world().get<Content>());
    const LevelScene::Level one = levels.read(1);  // one Pusher allowed, one in the solution
    level.world().setSceneSource(
        [&](const std::string&) { return levels.build(one, one.solution); });
    level.world().loadScene("Level_1");
    level.frames(2);  // built at the end of the first, started in the second
    ASSERT_NE(level.unitAt({2, 7}), nullptr);
    EXPECT_EQ(look(level, "Pusher").label, "");
    EXPECT_FALSE(look(level, "Pusher").pressable);
    level.place("Pusher", {4, 9});
    level.frames(1);
    EXPECT_EQ(level.unitAt({4, 9}), nullptr);
}

}  // namespace
}  // namespace cw
