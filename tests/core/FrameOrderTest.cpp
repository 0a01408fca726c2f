/*
 * Pins down the order in which a frame calls the hooks of its components, and when objects that
 * come, go or change in the middle of a frame join or leave that order. Recorder components write
 * each hook into a shared journal, between the lines for the Physics, Animation, Render and
 * EndFrame stages. An action stored in a recorder's then map under a hook name runs inside that
 * hook, which is how a test acts in mid-frame. The expected lists are compared whole, so an extra,
 * missing or moved line fails the test.
 */
#include <gtest/gtest.h>

#include "tests/core/Recorder.h"

using cwtest::Recorder;
using cwtest::takeJournal;
using Lines = std::vector<std::string>;

namespace {

class FrameOrder : public ::testing::Test {
protected:
    cwtest::RecordedWorld rw;
    cw::World& world = rw.world;
};

// Spawning runs awake and onEnable at once, while start waits for the first frame, after Physics
// and ahead of the first update.
TEST_F(FrameOrder, OneComponentThroughItsWholeLife) {
    Recorder& a = rw.spawn("A");
    a.routineFrames = 1;
    EXPECT_EQ(takeJournal(), (Lines{"A:awake", "A:onEnable"}));

    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "A:start", "A:update", "Animation", "A:lateUpdate",
                                    "Render", "EndFrame"}));

    // Destroying only marks the object. It still gets a full frame, routine included, and its last
    // two hooks come after EndFrame.
    a.gameObject().destroy();
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "A:update", "A:routine", "Animation", "A:lateUpdate",
                                    "Render", "EndFrame", "A:onDisable", "A:onDestroy"}));

    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "Animation", "Render", "EndFrame"}));
}

// The steps are passes over the whole world: both starts come before the first update, and both
// updates before the first lateUpdate.
TEST_F(FrameOrder, EachStepRunsOverAllComponentsBeforeTheNext) {
    rw.spawn("A").routineFrames = 1;
    rw.spawn("B").routineFrames = 1;
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"A:awake", "A:onEnable", "B:awake", "B:onEnable", "Physics",
                                    "A:start", "B:start", "A:update", "B:update", "Animation",
                                    "A:lateUpdate", "B:lateUpdate", "Render", "EndFrame"}));
    // Routines are a pass of their own as well. A's routine waits until B has updated too.
    world.frame();
    EXPECT_EQ(takeJournal(),
              (Lines{"Physics", "A:update", "B:update", "A:routine", "B:routine", "Animation",
                     "A:lateUpdate", "B:lateUpdate", "Render", "EndFrame"}));
}

TEST_F(FrameOrder, DisabledMidFrameMissesTheRestOfTheFrame) {
    Recorder& a = rw.spawn("A");
    Recorder& b = rw.spawn("B");
    world.frame();
    takeJournal();

    // A was spawned first, so its update runs before B's turn and can still take that turn away.
    a.then["update"] = [&] { b.setEnabled(false); };
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "A:update", "B:onDisable", "Animation",
                                    "A:lateUpdate", "Render", "EndFrame"}));

    // B is back before the update pass reaches it, so it updates in this same frame. There is no
    // second start, since it had one in the first frame.
    a.then["update"] = [&] { b.setEnabled(true); };
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "A:update", "B:onEnable", "B:update", "Animation",
                                    "A:lateUpdate", "B:lateUpdate", "Render", "EndFrame"}));
}

// Unlike a disabled component, a destroyed one keeps its update and lateUpdate for the running
// frame.
TEST_F(FrameOrder, DestroyedMidFrameFinishesTheFrameThenTearsDown) {
    Recorder& a = rw.spawn("A");
    Recorder& b = rw.spawn("B");
    world.frame();
    takeJournal();

    a.then["update"] = [&] { b.gameObject().destroy(); };
    world.frame();
    EXPECT_EQ(takeJournal(),
              (Lines{"Physics", "A:update", "B:update", "Animation", "A:lateUpdate", "B:lateUpdate",
                     "Render", "EndFrame", "B:onDisable", "B:onDestroy"}));
    EXPECT_EQ(world.findByName("B"), nullptr);
}

// The new object wakes inside A's update, but gets no start, update or lateUpdate in the frame
// that made it.
TEST_F(FrameOrder, CreatedMidFrameWakesAtOnceAndStartsNextFrame) {
    Recorder& a = rw.spawn("A");
    world.frame();
    takeJournal();

    a.then["update"] = [&] {
        // The action takes itself out, so the second frame does not spawn another C.
        a.then.erase("update");
        rw.spawn("C");
    };
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "A:update", "C:awake", "C:onEnable", "Animation",
                                    "A:lateUpdate", "Render", "EndFrame"}));
    // C's start comes ahead of A's update, because the start pass is over before the update pass
    // begins.
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "C:start", "A:update", "C:update", "Animation",
                                    "A:lateUpdate", "C:lateUpdate", "Render", "EndFrame"}));
}

TEST_F(FrameOrder, CreatedInLateUpdateOrByARoutineStartsNextFrame) {
    Recorder& a = rw.spawn("A");
    a.routineFrames = 1;
    // Uses up the frame in which the routine does not yet resume, so that both actions below fire
    // in the next one.
    world.frame();
    // With routineFrames at 1 the routine resumes once, so this action needs no erase, unlike the
    // one for lateUpdate.
    a.then["routine"] = [&] { rw.spawn("R"); };
    a.then["lateUpdate"] = [&] {
        a.then.erase("lateUpdate");
        rw.spawn("L");
    };
    world.frame();
    takeJournal();
    // Both start here in the order they were made: R came from the routine step, and L from the
    // later lateUpdate step.
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "R:start", "L:start", "A:update", "R:update",
                                    "L:update", "Animation", "A:lateUpdate", "R:lateUpdate",
                                    "L:lateUpdate", "Render", "EndFrame"}));
}

// A disabled component keeps its start for later, however many frames go by. It then comes in the
// first frame after enabling, just before the first update.
TEST_F(FrameOrder, StartWaitsUntilTheComponentIsEnabled) {
    Recorder& a = rw.spawn("A");
    a.setEnabled(false);
    world.frame();
    world.frame();
    EXPECT_EQ(takeJournal(),
              (Lines{"A:awake", "A:onEnable", "A:onDisable", "Physics", "Animation", "Render",
                     "EndFrame", "Physics", "Animation", "Render", "EndFrame"}));
    a.setEnabled(true);
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"A:onEnable", "Physics", "A:start", "A:update", "Animation",
                                    "A:lateUpdate", "Render", "EndFrame"}));
}

// The start pass looks again only when something came or woke: one woken by a start hook,
// after the pass went past it, starts the next frame.
TEST_F(FrameOrder, EnabledByAnotherComponentsStartStartsTheNextFrame) {
    // A has to be spawned before B, so that the start pass is already past A when B's start hook
    // enables it.
    Recorder& a = rw.spawn("A");
    a.setEnabled(false);
    Recorder& b = rw.spawn("B");
    b.then["start"] = [&] { a.setEnabled(true); };
    takeJournal();
    world.frame();
    world.frame();
    // In the first frame A gets its onEnable but no update either: a component that has not
    // started is not updated.
    EXPECT_EQ(takeJournal(),
              (Lines{"Physics", "B:start", "A:onEnable", "B:update", "Animation", "B:lateUpdate",
                     "Render", "EndFrame", "Physics", "A:start", "A:update", "B:update",
                     "Animation", "A:lateUpdate", "B:lateUpdate", "Render", "EndFrame"}));
}

// The first frame passes the object over, yet onDisable and onDestroy still come, to match the
// awake and onEnable it had.
TEST_F(FrameOrder, DestroyedBeforeItsFirstFrameNeverStartsNorUpdates) {
    rw.spawn("A").gameObject().destroy();
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"A:awake", "A:onEnable", "Physics", "Animation", "Render",
                                    "EndFrame", "A:onDisable", "A:onDestroy"}));
}

// Only the parent is destroyed and the child goes with it. The hooks run in two rounds, onDisable
// for the whole subtree and then onDestroy, parent first in both.
TEST_F(FrameOrder, DestroyingAParentTearsDownTheSubtreeDisableHooksFirst) {
    Recorder& parent = rw.spawn("P");
    rw.spawn("C", &parent.gameObject());
    world.frame();
    parent.gameObject().destroy();
    takeJournal();
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "P:update", "C:update", "Animation", "P:lateUpdate",
                                    "C:lateUpdate", "Render", "EndFrame", "P:onDisable",
                                    "C:onDisable", "P:onDestroy", "C:onDestroy"}));
    EXPECT_TRUE(world.objects().empty());
}

// Removing a component does not wait for the end of the frame as destroying an object does: both
// hooks have run when the call returns.
TEST_F(FrameOrder, RemovedComponentHooksOffAtOnce) {
    Recorder& a = rw.spawn("A");
    // Both recorders sit on the same object and write under the name A, so one "A:update" in the
    // last list shows that a single one is left.
    Recorder& b = a.gameObject().addComponent<Recorder>();
    world.frame();
    takeJournal();
    a.gameObject().removeComponent(b);
    EXPECT_EQ(takeJournal(), (Lines{"A:onDisable", "A:onDestroy"}));
    EXPECT_EQ(a.gameObject().getComponents<Recorder>().size(), 1u);
    world.frame();
    EXPECT_EQ(takeJournal(),
              (Lines{"Physics", "A:update", "Animation", "A:lateUpdate", "Render", "EndFrame"}));
}

// What a component can see of its object when it wakes.
class WakeProbe : public cw::Component {
public:
    static void declare(cw::TypeBuilder<WakeProbe>&) {}
    void awake() override {
        position = transform().position();
        rotation = transform().rotation();
        childFound = transform().find("Child") != nullptr;
    }
    // The starting values differ from what the test expects, so a probe whose awake did not run
    // fails the checks.
    cw::Vec3 position;
    float rotation = -1;
    bool childFound = false;
};

// The probe sits on the root, whose awake runs before the child's. Finding the child there shows
// that the whole tree stands before the first hook.
TEST_F(FrameOrder, InstantiatedTemplateIsBuiltAndPlacedBeforeAnyHook) {
    if (!cw::Registry::has<WakeProbe>()) cw::Registry::add<WakeProbe>("WakeProbe");
    cw::Template t;
    t.nodes.push_back(cwtest::recorderNode("Root"));
    t.nodes[0].components.push_back({&cw::Registry::of<WakeProbe>(), true, {}});
    // The 0 is the index of the parent in nodes, so Child hangs under Root.
    t.nodes.push_back(cwtest::recorderNode("Child", 0));

    cw::GameObject& root = world.instantiate(t, {5, 7}, 90);
    EXPECT_EQ(takeJournal(),
              (Lines{"Root:awake", "Root:onEnable", "Child:awake", "Child:onEnable"}));
    const auto* probe = root.getComponent<WakeProbe>();
    EXPECT_TRUE(probe->childFound);
    EXPECT_EQ(probe->position, (cw::Vec3{5, 7}));
    EXPECT_FLOAT_EQ(probe->rotation, 90);
}

}  // namespace
