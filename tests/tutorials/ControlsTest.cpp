// The two-kind editor in the scene "Sandbox": new units from the two icons, placed units
// carried, and what a release over a unit, an obstacle or no board does.
#include <gtest/gtest.h>

#include "Scripts/Controls.h"
#include "platform/core/Log.h"
#include "tests/tutorials/Lesson.h"

namespace cw {
namespace {

const Vec2 kFree{2, 9}, kOther{6, 9}, kBlock{4, 9}, kOffBoard{4, 13};

// A release with the unit riding 0.25 above the finger over `cell`.
Vec2 under(Vec2 cell) {
    return {cell.x, cell.y - 0.25f};
}

int units(Player& sandbox) {
    int n = 0;
    for (GameObject* o : sandbox.world().findAllWithTag("Unit"))
        n += o->name() == "Pusher" || o->name() == "Rotator";
    return n;
}

class Sandbox : public ::testing::Test {
protected:
    Player sandbox{"Sandbox", ":memory:", GameOptions::builtInContent()};
};

TEST_F(Sandbox, ANewUnitGoesIntoAFreeCellAndNowhereElse) {
    sandbox.drag(sandbox.at("Pusher_icon"), under(kFree));
    sandbox.frames(1);
    ASSERT_NE(sandbox.unitAt(kFree), nullptr);
    EXPECT_EQ(sandbox.unitAt(kFree)->name(), "Pusher");
    for (Vec2 bad : {kFree, kBlock, kOffBoard}) {
        sandbox.drag(sandbox.at("Rotator_icon"), under(bad));
        sandbox.frames(1);
        EXPECT_EQ(units(sandbox), 1) << "over a unit, an obstacle or no board it is destroyed";
    }
}

TEST_F(Sandbox, AMovedUnitGoesHomeOverAUnitAndIsDestroyedOffTheBoard) {
    sandbox.drag(sandbox.at("Rotator_icon"), under(kFree));
    sandbox.drag(sandbox.at("Pusher_icon"), under(kOther));
    sandbox.frames(1);
    sandbox.drag(kFree, under(kOther));
    sandbox.frames(1);
    ASSERT_NE(sandbox.unitAt(kFree), nullptr) << "back where it stood";
    EXPECT_EQ(sandbox.unitAt(kFree)->name(), "Rotator");
    sandbox.drag(kFree, under(kBlock));
    sandbox.frames(1);
    EXPECT_NE(sandbox.unitAt(kFree), nullptr);
    sandbox.drag(kFree, under(kOffBoard));
    sandbox.frames(1);
    EXPECT_EQ(sandbox.unitAt(kFree), nullptr);
    EXPECT_EQ(units(sandbox), 1);
}

TEST_F(Sandbox, ATapSelectsAndAPressOnACellLogsTheDeselection) {
    sandbox.drag(sandbox.at("Pusher_icon"), under(kFree));
    sandbox.frames(1);
    Log::take();
    sandbox.tap(kFree);
    auto* controls = sandbox.get("Main Camera").getComponent<Controls>();
    EXPECT_EQ(controls->CurrentSelected.get(), sandbox.unitAt(kFree));
    EXPECT_EQ(controls->gesture.CurrentUnit.get(), nullptr) << "nothing left in hand";
    sandbox.tap(kOther);
    EXPECT_EQ(Log::take(), (std::vector<std::string>{"Pusher", "Desellect"}));
    sandbox.release(under(kOther));  // a release with nothing in hand moves nothing
    EXPECT_NE(sandbox.unitAt(kFree), nullptr);
}

TEST_F(Sandbox, TheGeneratorStaysPut) {
    const Vec2 generator = sandbox.at("Generator");
    sandbox.drag(generator, under(kFree));
    sandbox.frames(1);
    EXPECT_EQ(sandbox.at("Generator"), generator);
}

}  // namespace
}  // namespace cw
