/*
 * Moves, resizes, turns, re-parents and switches colliders, then steps the world one frame and
 * compares what each side heard. An entry such as "A<-B" means that A was told of B, and a contact
 * normally gives one entry for each side. Contacts are found when the frame runs, not when
 * something moves, and a pair is reported once until it parts or one side is switched off. The
 * ContactTest cases start from A and B already settled and the log emptied; the PhysicsTest cases
 * build their own objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

using cw::Vec2;
using Heard = std::vector<std::string>;

namespace {

// Two units on the board, far apart, both listening.
class ContactTest : public PhysicsTest {
protected:
    // A and B are 3 apart and 0.8 wide, so they start without contact. The first frame takes both
    // in and the log is then emptied, so each test sees only what it causes.
    ContactTest()
        : a(heard(box("A", {1, 5}, {0.8f, 0.8f}))), b(heard(box("B", {4, 5}, {0.8f, 0.8f}))) {
        world.frame();
        takeHeard();
    }
    // Steps once and returns only what was heard in that step, so an empty result means that this
    // frame reported nothing new.
    Heard frame() {
        world.frame();
        return takeHeard();
    }
    cw::BoxCollider& a;
    cw::BoxCollider& b;
};

TEST_F(ContactTest, SetPositionReportsToBothOnceUntilTheyPart) {
    // The centres are now 0.5 apart, less than the 0.8 at which the two boxes would just meet edge
    // to edge.
    b.transform().setPosition({1.5f, 5});
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
    EXPECT_EQ(frame(), Heard{}) << "still overlapping: no repeat";
    b.transform().setPosition({1.6f, 5.1f});
    EXPECT_EQ(frame(), Heard{}) << "moving while overlapping: no repeat";
    b.transform().setPosition({4, 5});
    EXPECT_EQ(frame(), Heard{});
    b.transform().setPosition({1, 5});
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"})) << "parted, then met again";
}

TEST_F(ContactTest, EveryComponentHearsTheOtherCollider) {
    // A now carries two logs, the one from heard() and this one, so "A<-B" is expected twice: the
    // message goes to each component and not once per object.
    a.gameObject().addComponent<TriggerLog>();
    struct Other : cw::Component {
        cw::Collider* got = nullptr;
        static void declare(cw::TypeBuilder<Other>&) {}
        void onTriggerEnter(cw::Collider& c) override { got = &c; }
    };
    // The type must be registered before it can be added, and only once even if the test is
    // repeated in the same process.
    if (!cw::Registry::has<Other>()) cw::Registry::add<Other>("OtherForContactTest");
    auto& other = a.gameObject().addComponent<Other>();
    other.setEnabled(false);  // switched off or not, contacts reach it
    b.transform().setPosition({1.2f, 5});
    EXPECT_EQ(frame(), (Heard{"A<-B", "A<-B", "B<-A"}));
    EXPECT_EQ(other.got, &b);
}

// With rules given, a pair is reported only where a rule names it, either way round; an object
// moved to another layer is filed anew.
TEST_F(PhysicsTest, ContactRulesKeepOnlyTheNamedPairs) {
    // The single rule lets layer 9 meet layers 9 and 6. Layer 6 needs no rule of its own to hear
    // layer 9, while 6 with 6 and 9 with 11 are left out.
    physics.setContactRules({{9, (1 << 9) | (1 << 6)}});
    heard(box("Unit", {1, 5}, {0.8f, 0.8f}, 9));
    auto& block = heard(box("Block", {3, 5}, {0.8f, 0.8f}, 6));
    auto& cell = heard(box("Cell", {5, 5}, {0.8f, 0.8f}, 11));
    auto& other = heard(box("Other", {7, 5}, {0.8f, 0.8f}, 6));
    world.frame();
    takeHeard();
    cell.transform().setPosition({1.2f, 5});
    other.transform().setPosition({3.2f, 5});
    world.frame();
    EXPECT_EQ(takeHeard(), Heard{}) << "unit and cell, two obstacles: no rule names them";
    // The block now overlaps both the unit at 1 and the cell at 1.2, but only its pair with the
    // unit is named by the rule.
    block.transform().setPosition({1.4f, 5});
    world.frame();
    EXPECT_EQ(takeHeard(), (Heard{"Unit<-Block", "Block<-Unit"}));
    // Nothing moves here: the layer change alone turns the cell's existing overlaps with unit and
    // block into reported contacts.
    cell.gameObject().setLayer(9);
    world.frame();
    Heard got = takeHeard();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Heard{"Block<-Cell", "Cell<-Block", "Cell<-Unit", "Unit<-Cell"}))
        << "now a unit among units and obstacles";
}

// Board neighbours: units 0.8 wide never touch; 1x1 cells meet at an edge, which is no overlap.
TEST_F(PhysicsTest, NeighboursOnTheBoardDoNotTouch) {
    struct Case {
        Vec2 size;
        float gap;  // between centres, along x
        bool touch;
    } cases[] = {{{0.8f, 0.8f}, 1, false},
                 {{1, 1}, 1, false},
                 {{1, 1}, 0.999f, true},
                 {{0.9f, 0.9f}, 0.9f, false},
                 {{0.8f, 0.8f}, 0.79f, true}};
    float y = 0;
    for (const Case& c : cases) {
        heard(box("L", {0, y}, c.size));
        heard(box("R", {c.gap, y}, c.size));
        // Rows 10 apart keep the pairs from meeting each other, so all cases can share one frame.
        y += 10;
    }
    world.frame();
    Heard expected;
    // Contacts are expected in the order in which the pairs were created, so the list is built by
    // walking the cases again.
    for (const Case& c : cases)
        if (c.touch) expected.insert(expected.end(), {"L<-R", "R<-L"});
    EXPECT_EQ(takeHeard(), expected);
}

TEST_F(PhysicsTest, CircleMeetsBoxByItsOwnShape) {
    heard(box("Unit", {0, 0}, {0.8f, 0.8f}));
    // The box's corner is at (0.4, 0.4), so the centre is 0.34 away on each axis and 0.48 in all,
    // more than the radius 0.35. The circle's bounding square starts at 0.39 and does overlap the
    // box, so a test by bounds alone would wrongly report a contact.
    auto& cell = heard(circle("Cell", {0.74f, 0.74f}, 0.35f));  // 0.48 from the corner
    world.frame();
    EXPECT_EQ(takeHeard(), Heard{});
    cell.transform().setPosition({0.74f, 0});  // 0.34 from the side
    world.frame();
    EXPECT_EQ(takeHeard(), (Heard{"Unit<-Cell", "Cell<-Unit"}));
}

TEST_F(ContactTest, MovingAParentCarriesItsChildren) {
    cw::GameObject& holder = world.create("Holder");
    holder.transform().setPosition({4, 0});
    // Parenting keeps B's world position by default, so B stays at (4, 5) and nothing is heard.
    // Its offset from the holder is (0, 5), which puts it at (1, 5) once the holder moves to (1,
    // 0).
    b.transform().setParent(&holder.transform());
    EXPECT_EQ(frame(), Heard{});
    holder.transform().setPosition({1, 0});
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
}

TEST_F(ContactTest, ParentingUnderAMovedObjectCounts) {
    cw::GameObject& holder = world.create("Holder");
    holder.transform().setPosition({-3, 0});
    // B is never moved directly; the change of parent alone shifts it onto A and has to be noticed
    // like any other move.
    b.transform().setParent(&holder.transform(), false);  // keeps local (4, 5): world (1, 5)
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
}

TEST_F(ContactTest, TurningALongBoxIntoAnother) {
    b.size = {2.4f, 0.2f};
    // A reaches up to y = 5.4. Lying flat, B spans 6.4 to 6.6 and is clear of it; upright it is
    // 2.4 tall and spans 5.3 to 7.7, an overlap of 0.1.
    b.transform().setPosition({1, 6.5f});  // lies flat above A
    EXPECT_EQ(frame(), Heard{});
    b.transform().setRotation(90);  // upright, its lower end dips into A
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
}

TEST_F(ContactTest, SwitchingOffAndOnReportsAgain) {
    b.transform().setPosition({1.2f, 5});
    EXPECT_EQ(frame().size(), 2u);
    // Switching off the collider, or below the whole object, ends the contact without a message.
    // Switching it on again in the same place counts as a new meeting.
    b.setEnabled(false);
    EXPECT_EQ(frame(), Heard{});
    b.setEnabled(true);
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
    a.gameObject().setActive(false);
    EXPECT_EQ(frame(), Heard{});
    a.gameObject().setActive(true);
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
}

TEST_F(ContactTest, SwitchedOffAndInactiveTakePartInNothing) {
    b.setEnabled(false);
    b.transform().setPosition({1.2f, 5});
    EXPECT_EQ(frame(), Heard{});
    auto& c = heard(box("C", {1, 5.3f}, {0.8f, 0.8f}));
    c.gameObject().setActive(false);
    EXPECT_EQ(frame(), Heard{});
    // C now overlaps both A and B, but B's collider is still off, so only the pair with A is
    // reported.
    c.gameObject().setActive(true);
    EXPECT_EQ(frame(), (Heard{"A<-C", "C<-A"}));
}

TEST_F(ContactTest, DestroyedObjectsTakePartUntilTheEndOfTheFrame) {
    b.gameObject().destroy();
    // destroy() takes effect at the end of the frame, so B can still be moved and takes part in
    // one more step.
    b.transform().setPosition({1.2f, 5});
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
    // The point (1.5, 5) lies inside B's last box, 0.8 to 1.6, but outside A's, which ends at 1.4;
    // a hit could only be the destroyed B.
    EXPECT_EQ(physics.query({1.5f, 5}), nullptr);
    heard(box("C", {1.2f, 5}, {0.8f, 0.8f}));
    EXPECT_EQ(frame(), (Heard{"A<-C", "C<-A"}));
}

TEST_F(ContactTest, CollidersOfOneObjectDoNotTouchEachOther) {
    // The circle sits at A's centre, wholly inside A's own box, so the two overlap for certain and
    // only their common object keeps them from being reported.
    auto& extra = a.gameObject().addComponent<cw::CircleCollider>();
    extra.radius = 0.3f;
    EXPECT_EQ(frame(), Heard{});
}

// A hook that switches off the other party: the other side then hears nothing, and nothing
// dangles.
struct Switcher : cw::Component {
    static void declare(cw::TypeBuilder<Switcher>&) {}
    void onTriggerEnter(cw::Collider& other) override {
        // Inactivity counts at once and silences the other side in this same frame, whereas
        // destroy() alone would leave it taking part until the frame ends.
        other.gameObject().setActive(false);
        other.gameObject().destroy();
    }
};

TEST_F(ContactTest, HookThatRemovesTheOtherPartyIsSafe) {
    if (!cw::Registry::has<Switcher>()) cw::Registry::add<Switcher>("SwitcherForContactTest");
    a.gameObject().addComponent<Switcher>();
    heard(box("C", {1.3f, 5}, {0.8f, 0.8f}));
    // B at 0.7 and C at 1.3 both overlap A, and each other too, being 0.6 apart. A's hook removes
    // each as it is reported, so neither hears A, and their own pair is never reported.
    b.transform().setPosition({0.7f, 5});
    Heard got = frame();
    // Sorted because the order in which A meets B and C is not part of what is tested.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Heard{"A<-B", "A<-C"})) << "B and C were gone before their turn";
    EXPECT_EQ(frame(), Heard{});
}

TEST_F(ContactTest, ResizingKeepsAContactThatStillOverlaps) {
    b.transform().setPosition({1.5f, 5});
    EXPECT_EQ(frame().size(), 2u);
    // Size is a plain field, so a change is picked up by the next frame. With B at x = 1.5 and A
    // ending at 1.4, width 0.9 starts at 1.05 and still overlaps, while 0.1 starts at 1.45 and
    // parts them. Growing back to 0.8 is therefore a new contact.
    b.size = {0.9f, 0.9f};
    EXPECT_EQ(frame(), Heard{});
    b.size = {0.1f, 0.1f};  // shrinks away from A
    EXPECT_EQ(frame(), Heard{});
    b.size = {0.8f, 0.8f};
    EXPECT_EQ(frame(), (Heard{"A<-B", "B<-A"}));
}

}  // namespace
