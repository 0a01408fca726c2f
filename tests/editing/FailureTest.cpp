// Failures a player can read, on Level_3: the alert stands where the palette stood, clear of
// the board, the pieces of the failure stay marked, and a tap puts the alert away.
#include <gtest/gtest.h>

#include "Player.h"
#include "Scripts/BinaryCell.h"
#include "Scripts/PlayMenu.h"
#include "platform/physics/Physics.h"

namespace cw {
namespace {

constexpr float kBoardBottom = 2.5f;  // the lower edge of the row y = 3

class Failure : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.started());
        level.allow("Pusher", 3);
    }
    // The alert's collider reaches no higher than the board's lower edge.
    void expectClearOfTheBoard(const char* alert) {
        GameObject& o = level.get(alert);
        const auto* box = o.getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float top =
            o.transform().position().y + Vec2(box->size).y * o.transform().lossyScale().y / 2;
        EXPECT_LE(top, kBoardBottom) << alert;
    }
    int markedCells() {
        int marked = 0;
        for (BinaryCell* cell : level.world().findAll<BinaryCell>())
            marked += cell->error && cell->error->activeInHierarchy();
        return marked;
    }

    Player level{"Level_3"};
};

// A Pusher behind the generator pushes a second cell into the first.
TEST_F(Failure, ACollisionAlertLeavesThePiecesInSightAndATapPutsItAway) {
    level.place("Pusher", {3, 6});
    level.tap("Play_button");
    for (int i = 0; i < 60 * 5 && !level.find("CollisionWarning"); ++i) level.frames(1);
    ASSERT_NE(level.find("CollisionWarning"), nullptr);
    expectClearOfTheBoard("CollisionWarning");
    EXPECT_EQ(markedCells(), 2);
    level.tap("CollisionWarning");
    level.frames(1);
    EXPECT_EQ(level.find("CollisionWarning"), nullptr);
    EXPECT_EQ(markedCells(), 2) << "the marks stay";
    level.tap("Stop_button");
    level.frames(1);
    EXPECT_FALSE(level.get("Main Camera").getComponent<PlayMenu>()->_play);
}

TEST_F(Failure, TheNumberingAlertStandsClearOfTheBoardToo) {
    GameObject& a = level.put("Pusher", {2, 7});
    level.put("Pusher", {4, 5});
    a.sendMessage("SetCounter", 2);
    level.tap("Play_button");
    level.frames(2);
    ASSERT_NE(level.find("SeqWarning"), nullptr);
    expectClearOfTheBoard("SeqWarning");
}

TEST_F(Failure, DuringARunThePaletteLooksOutOfReach) {
    const auto alpha = [&] {
        return level.get("Pusher_icon").getComponent<SpriteRenderer>()->color.a;
    };
    EXPECT_EQ(alpha(), 1.f);
    level.place("Pusher", {4, 5});
    level.tap("Play_button");
    EXPECT_LT(alpha(), 0.5f);
    EXPECT_GT(alpha(), 0.1f) << "still told apart from a kind used up";
}

}  // namespace
}  // namespace cw
