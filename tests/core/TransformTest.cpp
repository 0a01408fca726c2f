/*
 * Checks how a Transform turns local values into world values and back, wraps angles, counts
 * changes, and behaves when its parent changes or a path is looked up. Each test builds its own
 * World, so no count or parent link carries over from another test. The expected points are worked
 * out by hand: scale first, then the counter-clockwise turn, then the parent's position. Most
 * positions go through expectNear, while the quarter-turn test uses plain equality because
 * exactness is its subject.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {

// Each axis is compared by itself, so a failure names the axis that is off. The tolerance of 1e-4
// absorbs the rounding that a sine, a cosine or a division leaves behind.
void expectNear(cw::Vec3 actual, cw::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, RotationReadsInZeroTo360) {
    struct Case {
        float set;
        float read;
    };
    // -450 plus two full turns is 270. The last case is the trap: -1e-6 + 360 rounds to exactly
    // 360 in a float, which lies outside the range, so it has to read as 0.
    const Case cases[] = {{0, 0},      {90, 90},  {-90, 270},       {360, 0},   {720, 0},
                          {-450, 270}, {405, 45}, {359.5f, 359.5f}, {-1e-6f, 0}};
    cw::World world;
    cw::Transform& t = world.create("T").transform();
    for (const Case& c : cases) {
        t.setLocalRotation(c.set);
        EXPECT_FLOAT_EQ(t.localRotation(), c.read) << "set " << c.set;
        EXPECT_FLOAT_EQ(t.rotation(), c.read) << "set " << c.set;
        // EXPECT_FLOAT_EQ accepts a few representable values on either side, so the half-open
        // range is checked separately and strictly.
        EXPECT_GE(t.rotation(), 0.f);
        EXPECT_LT(t.rotation(), 360.f);
    }
}

// What follows transforms (the physics) trusts the counts: a change that moves the object must
// count, and setting the value it already has must not.
TEST(Transform, CountsChangesAndOnlyChanges) {
    cw::World world;
    cw::GameObject& parent = world.create("P");
    cw::GameObject& o = world.create("O");
    cw::Transform& t = o.transform();
    struct Step {
        const char* what;
        void (*apply)(cw::GameObject& o, cw::GameObject& parent);
        bool counts;
    };
    // The steps build on each other, so their order matters: each "same" step repeats the value
    // that the step before it left. Setting 450 after 90 counts although both read as 90. The
    // parent still sits at the origin, unturned and unscaled, so taking it counts even though the
    // object does not move. A layer counts too, although it is no part of the placement.
    const Step steps[] = {
        {"a new position",
         [](auto& o, auto&) {
             o.transform().setLocalPosition({1, 2, 0});
         },
         true},
        {"the same position",
         [](auto& o, auto&) {
             o.transform().setPosition({1, 2, 0});
         },
         false},
        {"a turn", [](auto& o, auto&) { o.transform().setLocalRotation(90); }, true},
        {"the same turn", [](auto& o, auto&) { o.transform().setRotation(90); }, false},
        {"a full turn more", [](auto& o, auto&) { o.transform().setLocalRotation(450); }, true},
        {"a scale",
         [](auto& o, auto&) {
             o.transform().setLocalScale({2, 2, 1});
         },
         true},
        {"a parent", [](auto& o, auto& p) { o.transform().setParent(&p.transform()); }, true},
        {"the same parent", [](auto& o, auto& p) { o.transform().setParent(&p.transform()); },
         false},
        {"another layer", [](auto& o, auto&) { o.setLayer(9); }, true},
        {"the same layer", [](auto& o, auto&) { o.setLayer(9); }, false},
    };
    for (const Step& step : steps) {
        // Both counters are sampled right before the step and only tested for being different, so
        // a step may raise them by more than one.
        const auto version = t.version();
        const auto everywhere = world.transformChanges();
        step.apply(o, parent);
        EXPECT_EQ(t.version() != version, step.counts) << step.what;
        EXPECT_EQ(world.transformChanges() != everywhere, step.counts) << step.what;
    }
    // The object is now a child of P, so this move shifts its world position while its own version
    // stays put. Code that watches version() alone does not see such a move.
    const auto version = t.version();
    parent.transform().setLocalPosition({5, 5, 0});
    EXPECT_EQ(t.version(), version) << "a parent's move is the parent's change";
    EXPECT_FLOAT_EQ(t.localRotation(), 90) << "450 reads as 90";
}

// 300 + 100 = 400, which reads as 40. Setting the world angle to -30 needs a local angle of -330,
// that is 30, and 300 + 30 gives 330.
TEST(Transform, ChildRotationAddsUpAndWraps) {
    cw::World world;
    cw::GameObject& parent = world.create("P");
    cw::GameObject& child = world.create("C", &parent);
    parent.transform().setLocalRotation(300);
    child.transform().setLocalRotation(100);
    EXPECT_FLOAT_EQ(child.transform().rotation(), 40);
    child.transform().setRotation(-30);
    EXPECT_FLOAT_EQ(child.transform().rotation(), 330);
}

TEST(Transform, ChildPositionFollowsParentScaleRotationAndPosition) {
    cw::World world;
    cw::GameObject& parent = world.create("P");
    cw::GameObject& child = world.create("C", &parent);
    parent.transform().setLocalPosition({3, 4});
    parent.transform().setLocalRotation(90);
    parent.transform().setLocalScale({2, 2, 1});
    child.transform().setLocalPosition({1, 0});
    // (1, 0) doubled is (2, 0), turned by 90 degrees is (0, 2), and moved by (3, 4) is (3, 6).
    expectNear(child.transform().position(), {3, 6});
    // The same steps undone in reverse order: (1, 4) - (3, 4) = (-2, 0), turned back is (0, 2),
    // halved is (0, 1).
    child.transform().setPosition({1, 4});
    expectNear(child.transform().localPosition(), {0, 1});
}

// A marker point one position in front of a unit must land on a whole position, exactly, at
// every quarter turn: a Mover's trip ends on it, and it turns many times in a run.
TEST(Transform, QuarterTurnsPlacePointsExactly) {
    struct Case {
        float turn;
        cw::Vec3 point;
    };
    const Case cases[] = {{0, {4, 6}},   {90, {3, 7}},  {180, {2, 6}},  {270, {3, 5}},
                          {-90, {3, 5}}, {450, {3, 7}}, {-270, {3, 7}}, {360, {4, 6}}};
    cw::World world;
    cw::GameObject& unit = world.create("Unit");
    cw::GameObject& marker = world.create("Marker", &unit);
    unit.transform().setPosition({3, 6});
    marker.transform().setLocalPosition({1, 0});
    for (const Case& c : cases) {
        unit.transform().setRotation(c.turn);
        EXPECT_EQ(marker.transform().position(), c.point) << "turned " << c.turn;
        // Writing the world point back must return the original local point. All cases share one
        // unit and marker, so an error left by one turn would carry into the next.
        marker.transform().setPosition(c.point);
        EXPECT_EQ(marker.transform().localPosition(), (cw::Vec3{1, 0})) << "turned " << c.turn;
    }
}

TEST(Transform, ReparentingKeepsTheWorldPlacement) {
    cw::World world;
    cw::GameObject& holder = world.create("Holder");
    holder.transform().setLocalPosition({2, 1});
    holder.transform().setLocalRotation(90);
    holder.transform().setLocalScale({2, 2, 1});
    cw::GameObject& cell = world.create("Cell");
    cell.transform().setLocalPosition({4, 5});
    cell.transform().setLocalRotation(30);

    // Keeping the world placement means new local values: the offset (2, 4) turned back by 90
    // degrees and halved is (2, -1), the scale becomes 0.5, and the angle 30 - 90 = -60 reads as
    // 300.
    cell.transform().setParent(&holder.transform());
    expectNear(cell.transform().position(), {4, 5});
    EXPECT_NEAR(cell.transform().rotation(), 30, 1e-4f);
    expectNear(cell.transform().lossyScale(), {1, 1, 1});
    EXPECT_NEAR(cell.transform().localRotation(), 300, 1e-4f);

    // The holder turns: the cell goes round with it, then is let go where it ended up.
    holder.transform().setLocalRotation(180);
    const cw::Vec3 carried = cell.transform().position();
    // The local (2, -1) doubled is (4, -2), and half a turn makes it (-4, 2), added to the
    // holder's (2, 1).
    expectNear(carried, {2 - 4, 1 + 2});
    cell.transform().setParent(nullptr);
    expectNear(cell.transform().position(), carried);
    EXPECT_NEAR(cell.transform().rotation(), 120, 1e-4f);
    EXPECT_TRUE(holder.transform().children().empty());
}

// With false as the second argument the local values stay and the world position jumps, here from
// (1, 2) to (11, 2).
TEST(Transform, ReparentingWithoutKeepingWorldKeepsTheLocalValues) {
    cw::World world;
    cw::GameObject& parent = world.create("P");
    parent.transform().setLocalPosition({10, 0});
    cw::GameObject& child = world.create("C");
    child.transform().setLocalPosition({1, 2});
    child.transform().setParent(&parent.transform(), false);
    expectNear(child.transform().localPosition(), {1, 2});
    expectNear(child.transform().position(), {11, 2});
}

// Such a link would close a loop, and a walk up the parents would never end. The call is refused
// without effect, and the existing link from B to A survives.
TEST(Transform, NeverParentsUnderItsOwnDescendant) {
    cw::World world;
    cw::GameObject& a = world.create("A");
    cw::GameObject& b = world.create("B", &a);
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

// A path starts below the object it is asked on and names one direct child per segment. The empty
// path is the object itself, a grandchild is not found by its bare name, and a path that matches
// only in part gives null, not the last object reached.
TEST(Transform, FindsDescendantsByPath) {
    cw::World world;
    cw::GameObject& root = world.create("Pusher");
    cw::GameObject& holder = world.create("Holder", &root);
    cw::GameObject& grabber = world.create("Grabber", &holder);
    EXPECT_EQ(root.transform().find("Holder/Grabber"), &grabber.transform());
    EXPECT_EQ(root.transform().find(""), &root.transform());
    EXPECT_EQ(root.transform().find("Grabber"), nullptr);
    EXPECT_EQ(root.transform().find("Holder/Nothing"), nullptr);
}

}  // namespace
