// The pieces below the units' actions: the shared messages, putting down, contacts, the
// generator and collector, and the visual keepers.
#include <string>
#include <vector>

#include "Scripts/CounterInt.h"
#include "Scripts/LockRotation.h"
#include "Scripts/Pusher.h"
#include "Scripts/UnitContract.h"
#include "platform/render/Render.h"
#include "tests/game/GameTest.h"

namespace cw::test {
namespace {

class PiecesTest : public GameTest {
protected:
    // Finds the unit by its kind, which is also its object's name. The reference is good until the
    // next load replaces the scene.
    GameObject& loadOne(const Unit& u) {
        load("open", {u});
        return *named(u.kind).front();
    }
};

TEST_F(PiecesTest, SetCounterShowsTheNumberAndNumbersTheUnit) {
    GameObject& pusher = loadOne(unit("Pusher", 2, 4));
    // One message has to reach three places: the label's text, the CounterInt and the Pusher's own
    // counter.
    pusher.sendMessage("SetCounter", 12);
    EXPECT_EQ(pusher.transform().find("Counter")->gameObject().getComponent<TextLabel>()->text,
              "12");
    EXPECT_EQ(pusher.getComponent<CounterInt>()->counterInt, 12);
    EXPECT_EQ(pusher.getComponent<Pusher>()->counter, 12);
}

TEST_F(PiecesTest, SwitchTwiceAndReversePolarityTwiceComeBack) {
    GameObject& pusher = loadOne(unit("Pusher", 2, 4));
    auto& p = *pusher.getComponent<Pusher>();
    // A unit is loaded switched on and red, so the first of each pair of messages turns it off or
    // green and the second brings it back.
    pusher.sendMessage("Switch");
    EXPECT_FALSE(p.isSwitchOn);
    EXPECT_TRUE(shown(pusher, "Standby"));
    pusher.sendMessage("Switch");
    EXPECT_TRUE(p.isSwitchOn);
    EXPECT_FALSE(shown(pusher, "Standby"));
    pusher.sendMessage("ReversePolarity");
    EXPECT_FALSE(p.isRed);
    pusher.sendMessage("ReversePolarity");
    EXPECT_TRUE(p.isRed);
    EXPECT_TRUE(shown(pusher, "Red"));
    EXPECT_FALSE(shown(pusher, "Green"));
}

TEST_F(PiecesTest, AUnitMadeToStartActsOnItsOwnOnce) {
    GameObject& pusher = loadOne(unit("Pusher", 3, 7));
    // Set directly, without Play or StepPlay, so the sequencer is not running and nothing follows
    // the one action. The push carries the first cell from (4, 7) to (5, 7).
    pusher.getComponent<Pusher>()->isStart = true;
    ASSERT_TRUE(runUntil([&] { return bus.unitStops == 1; }));
    EXPECT_FALSE(pusher.getComponent<Pusher>()->isStart);
    EXPECT_NE(at("BinaryCell", 5, 7), nullptr);
    // A second of game time, long enough for another action to show if one had begun.
    frames(60);
    EXPECT_EQ(bus.unitStops, 1) << "no run was started";
}

TEST_F(PiecesTest, PutDownOnTheNearestPositionHalvesToEven) {
    struct Case {
        Vec3 from, to;
    };
    // Ties go to the even neighbour: 3.5 becomes 4, but 6.5 becomes 6 and 2.5 becomes 2. Any depth
    // is reset to 0, and the enlarged scale returns to 1.
    for (const Case& c : {Case{{3.5f, 6.5f, 0.3f}, {4, 6, 0}}, Case{{2.5f, 7.25f, -1}, {2, 7, 0}},
                          Case{{4.49f, 5.51f, 0}, {4, 6, 0}}}) {
        GameObject& o = game.world.create("Held");
        o.transform().setPosition(c.from);
        o.transform().setLocalScale({1.2f, 1.2f, 1});
        UnitContract::putOnBoard(o);
        EXPECT_EQ(o.transform().position(), c.to);
        EXPECT_EQ(o.transform().localScale(), (Vec3{1, 1, 1}));
    }
}

TEST_F(PiecesTest, AContactOutsideTheMaskChangesNothing) {
    GameObject& pusher = loadOne(unit("Pusher", 2, 4));
    Collider* boardCell = game.world.findByName("GridCell (1)")->getComponent<Collider>();
    // The handler is called directly with a board cell's collider, so the unit's own check of the
    // contact decides the outcome. The frames after it give a delayed reaction time to show.
    pusher.getComponent<Pusher>()->onTriggerEnter(*boardCell);
    frames(2);
    EXPECT_EQ(bus.errors, 0);
    EXPECT_FALSE(shown(pusher, "Error"));
    EXPECT_TRUE(log().empty());
}

TEST_F(PiecesTest, GeneratorMakesOneCellAndOnlyOnAFreePosition) {
    load("open", {});
    EXPECT_EQ(count("BinaryCell"), 1) << "the level's first cell";
    GameObject& generator = *game.world.findByName("Generator");
    // The first cell still occupies the generator's position, so this request makes neither a cell
    // nor a sound.
    generator.sendMessage("Generate");
    EXPECT_EQ(count("BinaryCell"), 1);
    EXPECT_TRUE(bus.sounds.empty());
    const auto& effect =
        *generator.transform().find("GenerateFX")->gameObject().getComponent<SpriteRenderer>();
    frames(30);  // the first cell's effect has faded out
    named("BinaryCell").front()->destroy();
    // Destruction is only pending until a frame has run. The count would already leave the cell
    // out, but the position has to be really free before the next request.
    frames(1);
    generator.sendMessage("Generate");
    EXPECT_EQ(count("BinaryCell"), 1);
    EXPECT_EQ(bus.sounds, (std::vector<std::string>{"Generate"}));
    frames(1);
    EXPECT_GT(effect.color.a, 0.8f) << "the effect plays again from the start";
    EXPECT_EQ(named("BinaryCell").front()->tag(), "BinaryCell");
    EXPECT_EQ(named("BinaryCell").front()->layer(), 11);
}

TEST_F(PiecesTest, CollectorTakesEachCellOnceAfterTheActionThatBroughtIt) {
    load("collect", {unit("Pusher", 1, 7)});
    // The cell is still beside the Pusher at (2, 7), not yet on the collector's position, so
    // asking early collects nothing.
    game.world.findByName("Collector")->sendMessage("Collect");
    EXPECT_EQ(bus.collects, 0) << "nothing there";
    // Sent twice because the first message can leave the sequencer at step 0, the case stepActions
    // also handles with a second one.
    send("StepPlay");
    send("StepPlay");
    ASSERT_TRUE(runUntil([&] { return bus.unitStops == 1; }));
    // No extra frame is run before this check: the cell has been collected by the time the unit's
    // stop is counted.
    EXPECT_EQ(bus.collects, 1);
    EXPECT_TRUE(shown(*game.world.findByName("Collector"), "CollectFX"));
    frames(1);
    EXPECT_EQ(at("BinaryCell", 3, 7), nullptr);
    // Asking again after the cell has gone must not raise the count.
    game.world.findByName("Collector")->sendMessage("Collect");
    EXPECT_EQ(bus.collects, 1);
}

TEST_F(PiecesTest, ALockedChildFollowsItsParentUpright) {
    load("open", {});
    GameObject& parent = game.world.create("Parent");
    parent.transform().setPosition({3, 5, 0});
    GameObject& child = game.world.create("Child", &parent);
    child.transform().setLocalPosition({0, 1, 0});
    child.addComponent<LockRotation>();
    // With plain parenting the child's offset of one up would turn with the parent and end beside
    // it. The component keeps the offset unturned, so after a frame the child is at (4, 5) plus
    // (0, 1), which is (4, 6).
    parent.transform().setRotation(90);
    parent.transform().setPosition({4, 5, 0});
    frames(1);
    EXPECT_EQ(child.transform().position(), (Vec3{4, 6, 0}));
    EXPECT_EQ(child.transform().rotation(), 0.f);
}

TEST_F(PiecesTest, AUnitBuiltTurnedHasItsNumberUpright) {
    GameObject& rotator = loadOne(unit("Rotator", 2, 4, 90));
    // The facing of 90 is there from the build, not from a later turn, so the label has to be
    // upright after the very first frame.
    frames(1);
    const Transform& label = *rotator.transform().find("Counter");
    EXPECT_EQ(label.rotation(), 0.f);
    EXPECT_EQ(label.position(), (Vec3{2, 4, 0}));
}

TEST_F(PiecesTest, TheArmFollowsTheGrabberInEveryFrameOfAPush) {
    load("open", {unit("Pusher", 3, 7)});
    GameObject& pusher = *named("Pusher").front();
    const Transform& grabber = *pusher.transform().find("Holder/Grabber");
    const auto& arm = *pusher.transform().find("Holder")->gameObject().getComponent<LineRenderer>();
    send("StepPlay");
    send("StepPlay");
    int frame = 0;
    // Runs one frame at a time until the action ends; the cap keeps a push that never stops from
    // looping forever.
    for (; bus.unitStops == 0 && frame < 100; ++frame) {
        frames(1);
        // The arm is compared only while its holder is visible, so frames before it appears or
        // after it is hidden do not count.
        if (!shown(pusher, "Holder")) continue;
        EXPECT_EQ(arm.end, grabber.position()) << "frame " << frame;
        EXPECT_EQ(arm.start, pusher.transform().position());
    }
    // At 1/60 s a frame, 0.3 s is about 18 frames, so a loop that ended sooner would have checked
    // hardly any of the stroke.
    EXPECT_GT(frame, 15) << "the stroke takes 0.3 s";
}

}  // namespace
}  // namespace cw::test
