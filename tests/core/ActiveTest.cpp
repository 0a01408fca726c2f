/*
 * Checks what switching a game object off does to searches, messages, hooks and routines, and how
 * that state travels down the parent chain. The tests build a small scene, toggle setActive and
 * compare either query answers or the journal of hook and stage names. takeJournal hands over the
 * lines written so far and leaves the journal empty, so the place of a call decides which lines an
 * expectation covers.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/core/Recorder.h"

using cwtest::Recorder;
using cwtest::takeJournal;
using Lines = std::vector<std::string>;

namespace {

// The world is owned by rw and world is only a reference to it, so rw has to stay declared first.
class Inactive : public ::testing::Test {
protected:
    cwtest::RecordedWorld rw;
    cw::World& world = rw.world;
};

// Counts deliveries, so that a message held back shows as an unchanged number.
class Pinged : public cw::Component {
public:
    int pings = 0;
    static void declare(cw::TypeBuilder<Pinged>& t) { t.message("Ping", &Pinged::ping); }
    void ping() { ++pings; }
};

// Both objects carry the tag and a Recorder, so an empty answer can only come from the inactive
// state.
TEST_F(Inactive, NoSearchFindsAnInactiveObjectOrItsChildren) {
    Recorder& parent = rw.spawn("Parent");
    Recorder& child = rw.spawn("Child", &parent.gameObject());
    for (auto* o : {&parent.gameObject(), &child.gameObject()}) o->setTag("Thing");

    // Only the parent is switched off. The child's own flag stays on, so its absence below comes
    // from the chain above it.
    parent.gameObject().setActive(false);
    EXPECT_EQ(world.findByName("Parent"), nullptr);
    EXPECT_EQ(world.findByName("Child"), nullptr);
    EXPECT_EQ(world.findWithTag("Thing"), nullptr);
    EXPECT_TRUE(world.findAllWithTag("Thing").empty());
    EXPECT_TRUE(world.findAll<Recorder>().empty());
    EXPECT_EQ(world.findFirst<Recorder>(), nullptr);
    EXPECT_EQ(world.objects().size(), 2u);  // still alive, only hidden

    parent.gameObject().setActive(true);
    EXPECT_EQ(world.findByName("Child"), &child.gameObject());
    EXPECT_EQ(world.findAll<Recorder>().size(), 2u);
}

// Active in the hierarchy is kept, not walked: every way the chain changes must reach it.
TEST_F(Inactive, ActiveInHierarchyFollowsEveryChangeOfTheChain) {
    cw::GameObject& off = world.create("Off");
    cw::GameObject& on = world.create("On");
    cw::GameObject& child = world.create("Child", &on);
    cw::GameObject& grandchild = world.create("Grandchild", &child);
    off.setActive(false);
    grandchild.transform().setParent(&off.transform());
    EXPECT_FALSE(grandchild.activeInHierarchy()) << "moved under an inactive parent";
    grandchild.transform().setParent(nullptr);
    EXPECT_TRUE(grandchild.activeInHierarchy()) << "a root of its own";
    // Both links above the grandchild are now switched off, and the nearer one is switched on
    // again first. That must not be enough while the root On is still off.
    grandchild.transform().setParent(&child.transform());
    child.setActive(false);
    on.setActive(false);
    child.setActive(true);
    EXPECT_FALSE(grandchild.activeInHierarchy()) << "its grandparent is still off";
    on.setActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    // Only the child is moved, so the change has to be passed on to the grandchild, whose own
    // parent stays the same.
    child.transform().setParent(&off.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy()) << "carried along with its parent";
}

TEST_F(Inactive, ReceivesNoMessages) {
    // The registry is reached through static calls and not through the world, so the type may
    // still be registered from an earlier test.
    if (!cw::Registry::has<Pinged>()) cw::Registry::add<Pinged>("Pinged");
    cw::GameObject& parent = world.create("Parent");
    cw::GameObject& child = world.create("Child", &parent);
    auto& onChild = child.addComponent<Pinged>();
    parent.setActive(false);
    child.sendMessage("Ping");
    EXPECT_EQ(onChild.pings, 0);
    parent.setActive(true);
    child.sendMessage("Ping");
    EXPECT_EQ(onChild.pings, 1);
}

// A node made inactive gets no hook at all, not even awake, until its first activation.
TEST_F(Inactive, GetsNoHooksAndWakesOnlyWhenActivated) {
    cw::Template t;
    t.nodes.push_back(cwtest::recorderNode("Sleeper", -1, false));
    cw::GameObject& sleeper = world.instantiate(t);
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "Animation", "Render", "EndFrame"}));

    // The first activation gives awake and onEnable at once, and start follows in the next frame.
    // The last activation gives onEnable alone, because awake happens once in a lifetime.
    sleeper.setActive(true);
    world.frame();
    sleeper.setActive(false);
    world.frame();
    sleeper.setActive(true);
    EXPECT_EQ(takeJournal(), (Lines{"Sleeper:awake", "Sleeper:onEnable", "Physics", "Sleeper:start",
                                    "Sleeper:update", "Animation", "Sleeper:lateUpdate", "Render",
                                    "EndFrame", "Sleeper:onDisable", "Physics", "Animation",
                                    "Render", "EndFrame", "Sleeper:onEnable"}));
}

// The child's own flag is switched off before the parent's, so waking the parent must leave the
// child as it is.
TEST_F(Inactive, AnInactiveChildStaysAsleepWhenItsParentWakes) {
    Recorder& parent = rw.spawn("Parent");
    Recorder& child = rw.spawn("Child", &parent.gameObject());
    child.gameObject().setActive(false);
    parent.gameObject().setActive(false);
    // Drops the lines of spawning and switching off, which leaves only what the waking causes.
    takeJournal();
    parent.gameObject().setActive(true);
    EXPECT_EQ(takeJournal(), (Lines{"Parent:onEnable"}));
    EXPECT_FALSE(child.isActiveAndEnabled());
}

TEST_F(Inactive, DeactivationDropsRoutinesForGood) {
    // Deactivated and woken again, even in one frame: the routine does not come back.
    const std::function<void(Recorder&)> sleepAndWake[] = {
        [](Recorder& r) { r.gameObject().setActive(false); },
        [](Recorder& r) {
            r.gameObject().setActive(false);
            r.gameObject().setActive(true);
        },
    };
    for (const auto& act : sleepAndWake) {
        Recorder& r = rw.spawn("R");
        // The routine could write three lines. The first frame gives none and the second gives
        // one, so two are outstanding when the object is switched off.
        r.routineFrames = 3;
        world.frame();
        world.frame();
        act(r);
        // Wakes the object in the first case. In the second it is active already and the call
        // changes nothing.
        r.gameObject().setActive(true);
        world.frame();
        world.frame();
        const Lines lines = takeJournal();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "R:routine"), 1);
        // Clears the object away before the next round. The teardown lines stay in the journal for
        // that round, but only "R:routine" is counted there.
        r.gameObject().destroy();
        world.frame();
    }
}

// Here the switch comes from inside the routine's own step, so the routine is dropped while it is
// running.
TEST_F(Inactive, ARoutineThatDeactivatesItsOwnObjectStops) {
    Recorder& r = rw.spawn("R");
    r.routineFrames = 3;
    r.then["routine"] = [&] {
        r.gameObject().setActive(false);
        r.gameObject().setActive(true);
    };
    // Four frames leave room for all three lines, at one a frame from the second on, so a count of
    // 1 means the routine was dropped.
    for (int i = 0; i < 4; ++i) world.frame();
    const Lines lines = takeJournal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "R:routine"), 1);
}

}  // namespace
