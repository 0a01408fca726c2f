/*
 * Checks which collider a point query returns, and when it returns none. Tests place colliders
 * through the fixture, then compare the address from physics.query() with the collider they
 * expect. They cover the shape itself, the preference between layers, masks, ties within a layer,
 * and changes made between frames. Most queries run without a frame in between, so they need the
 * answer to follow the current transform, size and enabled state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "PhysicsFixture.h"

using cw::Vec2;

namespace {

// One collider on an object at (3, 5), one point to test.
struct ShapeCase {
    const char* what;
    bool isCircle;
    Vec2 size;  // box size, or the circle's radius in x
    float rotation;
    Vec2 offset;
    float scale;
    Vec2 point;
    bool inside;
};

const ShapeCase kShapeCases[] = {
    {"0.39 along x is inside a 0.8 box", false, {0.8f, 0.8f}, 0, {}, 1, {3.39f, 5}, true},
    {"0.41 along x is outside", false, {0.8f, 0.8f}, 0, {}, 1, {3.41f, 5}, false},
    {"0.41 along y is outside", false, {0.8f, 0.8f}, 0, {}, 1, {3, 5.41f}, false},
    {"the outline is inside", false, {1, 1}, 0, {}, 1, {3.5f, 5.5f}, true},
    {"a corner of a square box", false, {0.8f, 0.8f}, 0, {}, 1, {3.39f, 5.39f}, true},
    {"that corner is cut off at 45 degrees", false, {0.8f, 0.8f}, 45, {}, 1, {3.39f, 5.39f}, false},
    {"a turned box reaches further along x", false, {0.8f, 0.8f}, 45, {}, 1, {3.55f, 5}, true},
    {"a long box turned upright, along y", false, {0.8f, 0.2f}, 90, {}, 1, {3, 5.35f}, true},
    {"a long box turned upright, along x", false, {0.8f, 0.2f}, 90, {}, 1, {3.35f, 5}, false},
    {"inside a circle", true, {0.35f, 0}, 0, {}, 1, {3.34f, 5}, true},
    {"outside a circle, diagonally", true, {0.35f, 0}, 0, {}, 1, {3.25f, 5.25f}, false},
    {"an offset turns with the object", false, {0.8f, 0.8f}, 90, {1, 0}, 1, {3, 6}, true},
    {"the unturned offset is empty", false, {0.8f, 0.8f}, 90, {1, 0}, 1, {4, 5}, false},
    {"scale grows a box", false, {0.8f, 0.8f}, 0, {}, 2, {3.79f, 5}, true},
    {"scale grows a circle", true, {0.35f, 0}, 0, {}, 2, {3.69f, 5}, true},
};

class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, PointTestAndQueryFollowTheShape) {
    const ShapeCase& c = GetParam();
    cw::Collider* collider;
    if (c.isCircle)
        collider = &circle("Shape", {3, 5}, c.size.x);
    else
        collider = &box("Shape", {3, 5}, c.size);
    // Offset, turn and scale are set after the collider was added, so both checks also need later
    // changes to count.
    collider->offset = c.offset;
    collider->transform().setRotation(c.rotation);
    collider->transform().setLocalScale({c.scale, c.scale, 1});
    EXPECT_EQ(collider->overlapsPoint(c.point), c.inside);
    EXPECT_EQ(physics.query(c.point) == collider, c.inside);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, ::testing::ValuesIn(kShapeCases));

// Everything that can stand on one board position, stacked there.
class StackTest : public PhysicsTest {
protected:
    StackTest() {
        // Layers in the first list are preferred from front to back, those in the second come
        // last, and a layer in neither, such as 6, ranks between them.
        physics.setQueryOrder({13, 7, 9, 11}, {8});  // the game's order
        // Created in an order unlike the preference: layer 8 comes first here yet must be found
        // last, so creation order cannot pass for ranking.
        for (int layer : {8, 11, 6, 9, 7, 13, 2}) {
            auto& b = box(std::to_string(layer), {4, 7}, {1, 1}, layer);
            byLayer[layer] = &b;
        }
    }
    std::map<int, cw::Collider*> byLayer;
};

TEST_F(StackTest, PrefersButtonsIconsUnitsCellsOthersThenBoardCells) {
    const std::vector<int> preference{13, 7, 9, 11, 6, 8};
    // Peels the stack from the top: each collider found is switched off, which uncovers the next
    // preferred layer.
    for (int layer : preference) {
        EXPECT_EQ(physics.query({4, 7}), byLayer[layer]) << "layer " << layer;
        byLayer[layer]->setEnabled(false);  // a switched-off collider is not found
    }
    EXPECT_EQ(physics.query({4, 7}), nullptr) << "the unmasked query skips layer 2";
    // The collider on layer 2 is still enabled, and a mask that names its layer finds it.
    EXPECT_EQ(physics.query({4, 7}, 1 << 2), byLayer[2]);
}

TEST_F(PhysicsTest, WithoutAnOrderEveryLayerRanksAlike) {
    auto& cell = box("GridCell", {1, 1}, {1, 1}, 8);
    box("Unit", {1, 1}, {0.8f, 0.8f}, 9);
    EXPECT_EQ(physics.query({1, 1}), &cell) << "the earliest switched on";
    physics.setQueryOrder({-1, 40}, {});  // no layer there: still no preference
    EXPECT_EQ(physics.query({1, 1}), &cell);
}

TEST_F(StackTest, MaskKeepsOnlyItsLayers) {
    // Bit n of a mask admits layer n. 2560 is 512 + 2048, layers 9 and 11, and 9 ranks higher;
    // 4672 is layers 6, 9 and 12, of which 12 is empty here, so 9 wins again; 896 is layers 7, 8
    // and 9, won by 7. With -1 every bit is set and the top layer, 13, answers.
    struct {
        int mask;
        int layer;
    } cases[] = {{256, 8}, {2560, 9}, {2048, 11}, {4672, 9}, {4160, 6}, {896, 7}, {-1, 13}};
    for (auto c : cases) EXPECT_EQ(physics.query({4, 7}, c.mask), byLayer[c.layer]) << c.mask;
    EXPECT_EQ(physics.query({4, 7}, 1 << 20), nullptr);
    EXPECT_EQ(physics.query({4, 7}, 0), nullptr);
}

// Board cells side by side share an edge: a point on it finds one of them, never a gap.
TEST_F(PhysicsTest, TouchingBoardCellsLeaveNoGap) {
    auto& left = box("GridCell (1)", {1, 3}, {1, 1}, 8);
    auto& right = box("GridCell (2)", {2, 3}, {1, 1}, 8);
    EXPECT_EQ(physics.query({1.49f, 3}, 256), &left);
    EXPECT_EQ(physics.query({1.51f, 3}, 256), &right);
    // x = 1.5 is the right edge of one cell and the left edge of the other, so either is accepted,
    // just not null.
    EXPECT_NE(physics.query({1.5f, 3.2f}, 256), nullptr);
    EXPECT_EQ(physics.query({2.51f, 3}, 256), nullptr);
}

TEST_F(PhysicsTest, SameLayerGoesToTheEarliestSwitchedOn) {
    auto& first = box("First", {1, 1}, {1, 1});
    auto& second = box("Second", {1, 1}, {1, 1});
    EXPECT_EQ(physics.query({1, 1}), &first);
    // Switching off and on again sends a collider to the back of the line, so the second one is
    // now the earliest.
    first.setEnabled(false);
    first.setEnabled(true);
    EXPECT_EQ(physics.query({1, 1}), &second);
}

// Queries come in the middle of a frame, after code moved things: they see where things are now.
TEST_F(PhysicsTest, QuerySeesMovesMadeSinceTheLastStep) {
    auto& unit = box("Unit", {1, 1}, {0.8f, 0.8f});
    // Runs a frame with the unit at its old place, so that an answer kept from that step would
    // show up below.
    world.frame();
    unit.transform().setPosition({5, 5});
    EXPECT_EQ(physics.query({1, 1}), nullptr);
    EXPECT_EQ(physics.query({5, 5}), &unit);

    cw::GameObject& holder = world.create("Holder");
    unit.transform().setParent(&holder.transform());
    // The unit follows its parent: 5 - 2 puts it at x = 3 though its own transform was not
    // touched.
    holder.transform().setPosition({-2, 0});
    EXPECT_EQ(physics.query({3, 5}), &unit);

    unit.size = {3, 3};
    // The wider box reaches 3 + 1.5 = 4.5, so 4.4 is inside only if the new size is used.
    EXPECT_EQ(physics.query({4.4f, 5}), &unit);
}

TEST_F(PhysicsTest, InactiveObjectsAreNotFound) {
    auto& unit = box("Unit", {1, 1}, {0.8f, 0.8f});
    cw::GameObject& parent = world.create("Parent");
    unit.transform().setParent(&parent.transform());
    parent.setActive(false);
    EXPECT_EQ(physics.query({1, 1}), nullptr);
    EXPECT_FALSE(unit.overlapsPoint({1, 1}));
    parent.setActive(true);
    EXPECT_EQ(physics.query({1, 1}), &unit);
}

TEST_F(PhysicsTest, ReplaceWithCircleLeavesOneCircle) {
    auto& unit = box("Generator", {1, 1}, {1, 1}, 12);
    cw::GameObject& o = unit.gameObject();
    cw::CircleCollider& c = physics.replaceWithCircle(o, 0.4f);
    // The old box must be gone from lookups at once, before any frame has run.
    EXPECT_EQ(o.getComponents<cw::Collider>().size(), 1u);
    EXPECT_EQ(o.getComponent<cw::Collider>(), &c);
    EXPECT_EQ(physics.query({1.39f, 1}), &c);
    // The point is 0.45 from the centre on both axes: within the box's half size of 0.5, but about
    // 0.64 away and so beyond the circle's 0.4.
    EXPECT_EQ(physics.query({1.45f, 1.45f}), nullptr) << "the box's corner is gone";
    world.frame();  // the old box is freed at the end of the frame
    EXPECT_EQ(physics.query({1, 1.39f}), &c);
}

TEST_F(PhysicsTest, UnusableSizeIsReportedOnceAndFixable) {
    auto& flat = box("Flat", {1, 1}, {0, 1});
    auto& wild = circle("Wild", {3, 3}, std::numeric_limits<float>::quiet_NaN());
    world.frame();
    // A second frame with the same bad sizes must add no lines: two colliders, two lines in total.
    world.frame();
    const auto lines = cw::Log::take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("BoxCollider on Flat"), std::string::npos) << lines[0];
    EXPECT_EQ(physics.query({1, 1}), nullptr);
    EXPECT_EQ(physics.query({3, 3}), nullptr);
    // A usable size brings the collider back without switching it off and on or running a frame.
    flat.size = {1, 1};
    wild.radius = 0.5f;
    EXPECT_EQ(physics.query({1, 1}), &flat);
    EXPECT_EQ(physics.query({3, 3}), &wild);
}

TEST(PhysicsAbsent, CollidersWithoutAServiceTakePartInNothing) {
    cw::registerPhysicsComponents();
    cw::World world;
    auto& b = world.create("Lonely").addComponent<cw::BoxCollider>();
    world.frame();
    // The point test works from the collider alone, so it answers even in a world without physics.
    EXPECT_TRUE(b.overlapsPoint({0.2f, 0}));
    b.setEnabled(false);
    EXPECT_FALSE(b.overlapsPoint({0.2f, 0}));
}

}  // namespace
