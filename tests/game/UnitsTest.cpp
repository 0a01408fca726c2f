// Each unit kind's action, through the level templates, clips and the frame loop. On the board
// "open" the generator stands at (4, 7), so a cell waits there from the start.
#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/CounterInt.h"
#include "Scripts/Mover.h"
#include "Scripts/Pusher.h"
#include "Scripts/Spinner.h"
#include "Scripts/Swapper.h"
#include "platform/anim/Animator.h"
#include "platform/render/Render.h"
#include "tests/game/GameTest.h"

namespace cw::test {
namespace {

// Builds a Swapper facing 0 with its swap points. A point is given as x, y and optionally an arrow
// flag with a facing; without the flag it is a dot. Passing a single point leaves the other
// unplaced.
LevelScene::Unit swapper(int x, int y, int number, std::vector<LevelScene::SwapPoint> points) {
    LevelScene::Unit u = unit("Swapper", x, y, 0, number);
    u.points = std::move(points);
    return u;
}

class UnitsTest : public GameTest {
protected:
    // Loads the open board with these units and lets that many act, step by step.
    void play(const std::vector<Unit>& units, int actions) {
        load("open", units);
        // ASSERT_TRUE returns only from play(), not from the calling test, so the test's own
        // checks still run after a failure here.
        ASSERT_TRUE(stepActions(actions))
            << "the run did not get through " << actions << " actions";
    }
    // Finds a unit by its kind, which is also its object's name. A count other than one fails the
    // test but the first match is still returned, so at least one must exist.
    GameObject& the(const std::string& name) {
        auto all = named(name);
        EXPECT_EQ(all.size(), 1u) << name;
        return *all.front();
    }
    // Counts since the last load, which starts the list afresh; a test with several loads can
    // therefore expect the same count each time.
    int sounds(const std::string& name) const {
        return static_cast<int>(std::count(bus.sounds.begin(), bus.sounds.end(), name));
    }
    // Looks only at the ModSound names, so a sound such as "Generate" does not count as coming
    // from a unit's action.
    bool unitSounds() const {
        return std::any_of(bus.sounds.begin(), bus.sounds.end(),
                           [](const std::string& s) { return s.starts_with("ModSound"); });
    }
    // Frames from Play to the end of the first action.
    int framesOfFirstAction(const std::vector<Unit>& units, float timeScale) {
        load("open", units);
        send("Play");
        game.world.time().timeScale = timeScale;
        int n = 0;
        // The limit turns an action that never ends into a result of 1000 instead of a hanging
        // test.
        while (bus.unitStops == 0 && n < 1000) {
            frames(1);
            ++n;
        }
        return n;
    }
    static float angle(GameObject& o) { return o.transform().rotation(); }
    static Vec3 where(GameObject& o) { return o.transform().position(); }
    // A Mover counts as arrived within 0.00001 of its target.
    static bool near(Vec3 a, Vec3 b) { return (a - b).lengthSquared() < 1e-8f; }
};

TEST_F(UnitsTest, PusherPushesWhenRedAndPullsWhenGreen) {
    struct Case {
        Unit pusher;
        int cellX;
    };
    // A red Pusher takes what is one position ahead and leaves it two ahead: from x = 3 the cell
    // goes from 4 to 5. A green one does the reverse: from x = 2 it fetches the cell at 4 and
    // leaves it at 3.
    for (const Case& c :
         {Case{unit("Pusher", 3, 7, 0, 1), 5}, Case{unit("Pusher", 2, 7, 0, 1, true), 3}}) {
        SCOPED_TRACE(c.pusher.green ? "pull" : "push");
        play({c.pusher}, 1);
        GameObject* cell = at("BinaryCell", c.cellX, 7);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(where(*cell), (Vec3{static_cast<float>(c.cellX), 7, 0}));
        // Having no parent shows that the arm has let go; a cell still held would move with the
        // Pusher later.
        EXPECT_EQ(cell->transform().parent(), nullptr);
        EXPECT_NE(at("BinaryCell", 4, 7), nullptr) << "the generator refills";
        EXPECT_EQ(bus.sounds, (std::vector<std::string>{"ModSound3", "ModSound2", "Generate"}));
        EXPECT_FALSE(shown(the("Pusher"), "Holder"));
        EXPECT_EQ(bus.errors, 0);
    }
}

TEST_F(UnitsTest, PusherMovesAUnitOntoTheNextPosition) {
    // The same push as for a cell: the Spinner one ahead at x = 3 ends two ahead, at x = 4.
    play({unit("Pusher", 2, 8, 0, 1), unit("Spinner", 3, 8, 0, 2)}, 1);
    EXPECT_EQ(where(the("Spinner")), (Vec3{4, 8, 0}));
}

TEST_F(UnitsTest, AUnitWithNothingToDoOrSwitchedOffEndsOneFrameLaterSilently) {
    struct Case {
        const char* what;
        Unit unit;
        bool switchedOff;
    };
    // At (2, 4) facing 0 the position ahead is empty, while at (3, 7) the generator's cell lies
    // ahead at (4, 7). The switched-off cases thus mostly have something they could act on and
    // must still leave it alone.
    const std::vector<Case> cases{
        {"Pusher facing nothing", unit("Pusher", 2, 4, 0, 1), false},
        {"Pusher switched off", unit("Pusher", 3, 7, 0, 1), true},
        {"Spinner facing nothing", unit("Spinner", 2, 4, 0, 1), false},
        {"Spinner switched off", unit("Spinner", 3, 7, 0, 1), true},
        {"Rotator switched off", unit("Rotator", 3, 7, 0, 1), true},
        {"Mover switched off", unit("Mover", 3, 7, 0, 1), true},
        {"RP facing nothing", unit("RP", 2, 4, 0, 1), false},
        {"RP facing a cell", unit("RP", 3, 7, 0, 1), false},
        {"Switcher facing nothing", unit("Switcher", 2, 4, 0, 1), false},
        {"Switcher facing the generator", unit("Switcher", 3, 7, 0, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("open", {c.unit});
        // Switch toggles, and units start switched on, so one message turns the unit off. The
        // board is recorded after this, so only the action itself could make it differ.
        if (c.switchedOff) game.world.findByName(c.unit.kind)->sendMessage("Switch");
        const std::string before = board();
        send("Play");
        // One frame is all that is allowed: a unit that still played its clip or made its trip
        // would not have stopped by now.
        frames(1);
        EXPECT_EQ(bus.unitStops, 1);
        EXPECT_FALSE(unitSounds());
        EXPECT_EQ(board(), before);
    }
}

TEST_F(UnitsTest, AfterACollisionDuringAPushTheArmStaysFrozen) {
    // Facing 270 is down, so the Pusher takes the cell at (4, 7) and drives it toward (4, 6). The
    // collision comes on the way, which is why y must lie strictly between 6 and 7.
    load("blocked", {unit("Pusher", 4, 8, 270, 1)});
    send("Play");
    ASSERT_TRUE(runUntil([&] { return bus.errors > 0; }));
    GameObject& cell = *named("BinaryCell").front();
    const Vec3 stuck = where(cell);
    // Many more frames run after this position is recorded, so an arm that kept moving or resumed
    // its clip would shift the cell.
    frames(60);
    EXPECT_EQ(where(cell), stuck);
    EXPECT_GT(stuck.y, 6.f);
    EXPECT_LT(stuck.y, 7.f);
    EXPECT_EQ(the("Pusher").getComponent<Animator>()->speed, 0.f);
    EXPECT_EQ(count("CollisionWarning"), 1);
}

TEST_F(UnitsTest, RotatorTurnsAQuarterEachTimeExactly) {
    struct Case {
        bool green;
        int facing, after;
        float timeScale;
    };
    // Red subtracts 90 and green adds 90, with the result kept within one turn: 0 becomes 270, and
    // 270 becomes 0 rather than 360. The higher time scales make each frame's step larger, and the
    // end angle must still be exact, without overshoot.
    for (const Case& c : {Case{false, 0, 270, 1}, Case{true, 270, 0, 1}, Case{false, 0, 270, 4.5f},
                          Case{true, 90, 180, 3}}) {
        SCOPED_TRACE(c.after);
        load("open", {unit("Rotator", 2, 4, c.facing, 1, c.green)});
        send("Play");
        game.world.time().timeScale = c.timeScale;
        ASSERT_TRUE(runActions(1));
        EXPECT_EQ(angle(the("Rotator")), static_cast<float>(c.after));
        EXPECT_FALSE(unitSounds()) << "an empty turn ends without a release";
    }
}

TEST_F(UnitsTest, RotatorCarriesACellAQuarterCircleAndTurnsIt) {
    // From (3, 7) facing 0 the cell ahead is at (4, 7). A red quarter turn leaves the Rotator
    // facing down, so the cell ends at (3, 6), turned to 270 along with it.
    play({unit("Rotator", 3, 7, 0, 1)}, 1);
    GameObject* cell = at("BinaryCell", 3, 6);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(where(*cell), (Vec3{3, 6, 0}));
    EXPECT_EQ(angle(*cell), 270.f);
    EXPECT_EQ(cell->transform().parent(), nullptr);
    EXPECT_EQ(bus.sounds, (std::vector<std::string>{"ModSound2", "ModSound3", "Generate"}));
}

// A Mover may not drive onto the generator, so a Pusher first takes the cell off it.
TEST_F(UnitsTest, MoverCarriesOneForwardWhenRedAndTravelsAtFourPositionsASecond) {
    // The Pusher brings the cell from (4, 7) to (4, 6), directly ahead of the Mover at (3, 6). The
    // Mover then drives onto (4, 6) and carries the cell on to (5, 6).
    play({unit("Pusher", 4, 8, 270, 1), unit("Mover", 3, 6, 0, 2)}, 1);
    // Drops the sounds of the push, so the next check lists those of the Mover's trip alone.
    bus.sounds.clear();
    ASSERT_TRUE(stepActions(1));
    EXPECT_TRUE(near(where(the("Mover")), {4, 6, 0}));
    EXPECT_NE(at("BinaryCell", 5, 6), nullptr);
    EXPECT_EQ(bus.sounds, (std::vector<std::string>{"ModSound2", "ModSound3"}));

    // An empty trip: the sound of arrival, then a release with nothing to put down.
    const int atSpeed1 = framesOfFirstAction({unit("Mover", 2, 4, 0, 1)}, 1);
    EXPECT_EQ(bus.sounds, (std::vector<std::string>{"ModSound3"}));
    EXPECT_TRUE(near(where(the("Mover")), {3, 4, 0}));
    const int atSpeed3 = framesOfFirstAction({unit("Mover", 2, 4, 0, 1)}, 3);
    // At four positions a second one position takes 0.25 s, or 15 frames. Comparing two runs makes
    // frames that both spend outside the trip cancel out, leaving at least 15 - 5 = 10.
    EXPECT_GE(atSpeed1 - atSpeed3, 10) << "the trip's 15 frames take 5 at three times the speed";
}

// The target is read when the trip starts: a reversal on the way counts from the next trip.
TEST_F(UnitsTest, MoverReadsItsTargetOncePerTrip) {
    load("open", {unit("Mover", 2, 4, 0, 1)});
    send("Play");
    // The trip takes about 15 frames, so after 4 the Mover is under way and has already read its
    // target.
    frames(4);
    the("Mover").sendMessage("ReversePolarity");
    ASSERT_TRUE(runActions(1));
    EXPECT_TRUE(near(where(the("Mover")), {3, 4, 0})) << "the red target, read at the start";
    // As the only unit it acts again by itself in the continuous run, so waiting for one more
    // action covers the second trip, back from x = 3 to 2.
    ASSERT_TRUE(runActions(1));
    EXPECT_TRUE(near(where(the("Mover")), {2, 4, 0})) << "then the green one";
}

TEST_F(UnitsTest, SpinnerTurnsTheObjectInPlace) {
    struct Case {
        bool green;
        float after;
    };
    // Starting from 0, red turns by -90 to 270 and green by +90.
    for (const Case& c : {Case{false, 270}, Case{true, 90}}) {
        SCOPED_TRACE(c.after);
        play({unit("Spinner", 3, 7, 0, 1, c.green)}, 1);
        GameObject* cell = at("BinaryCell", 4, 7);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(where(*cell), (Vec3{4, 7, 0}));
        EXPECT_EQ(angle(*cell), c.after);
        EXPECT_EQ(angle(the("Spinner").transform().find("SpinnerGO")->gameObject()), c.after);
        // The cell turns without leaving the generator, so no refill happens and "Generate" is
        // absent from the list.
        EXPECT_EQ(bus.sounds, (std::vector<std::string>{"ModSound1", "ModSound4"}));
    }
}

TEST_F(UnitsTest, SpinnerTurnsAUnitToANewFacing) {
    // The Pusher starts at 90 and a red Spinner takes 90 away, leaving 0. The run stops after one
    // action, before the Pusher can act in its new direction.
    play({unit("Spinner", 2, 8, 0, 1), unit("Pusher", 3, 8, 90, 2)}, 1);
    EXPECT_EQ(angle(the("Pusher")), 0.f);
    EXPECT_EQ(where(the("Pusher")), (Vec3{3, 8, 0}));
}

TEST_F(UnitsTest, RPReversesTheUnitInFrontAndTwiceBringsItBack) {
    // The Mover faces up; once green its trip goes down, to its green target.
    play({unit("RP", 2, 4, 0, 1), unit("Mover", 3, 4, 90, 2)}, 2);
    GameObject& mover = the("Mover");
    EXPECT_FALSE(mover.getComponent<Mover>()->isRed);
    EXPECT_TRUE(shown(mover, "Green"));
    EXPECT_FALSE(shown(mover, "Red"));
    EXPECT_TRUE(near(where(mover), {3, 3, 0}));
    EXPECT_EQ(sounds("ModSound7"), 1);

    // Four actions with two units mean that each acts twice: the RP reverses the Spinner on
    // actions 1 and 3, red to green and back to red.
    play({unit("RP", 2, 4, 0, 1), unit("Spinner", 3, 4, 0, 2)}, 4);
    GameObject& spinner = the("Spinner");
    EXPECT_TRUE(spinner.getComponent<Spinner>()->isRed);
    EXPECT_TRUE(shown(spinner, "Red"));
    EXPECT_FALSE(shown(spinner, "Green"));
    EXPECT_EQ(sounds("ModSound7"), 2);
}

TEST_F(UnitsTest, RPLeavesKindsWithoutPolarityAlone) {
    // For "RP" the board holds two objects of that name, so this test checks the bus and the log
    // and does not look a unit up by name.
    for (const char* kind : {"RP", "Switcher", "Swapper"}) {
        SCOPED_TRACE(kind);
        load("open", {unit("RP", 2, 4, 0, 1), unit(kind, 3, 4, 0, 2)});
        send("Play");
        frames(1);
        EXPECT_EQ(bus.unitStops, 1);
        EXPECT_EQ(sounds("ModSound7"), 0);
        // The message still reaches the kind in front, so the log must hold exactly one line, and
        // ModSound7 stays silent because nothing was reversed.
        EXPECT_EQ(log(), (std::vector<std::string>{std::string("MarkerPoint ") + kind}));
    }
}

TEST_F(UnitsTest, SwitcherSwitchesTheUnitInFrontOffAndOn) {
    // The Switcher acts first and turns the Pusher off, so the second action is the Pusher's empty
    // one and the cell stays at (4, 7).
    play({unit("Switcher", 3, 8, 0, 1), unit("Pusher", 4, 8, 270, 2)}, 2);
    GameObject& pusher = the("Pusher");
    EXPECT_TRUE(shown(pusher, "Standby"));
    EXPECT_FALSE(pusher.getComponent<Pusher>()->isSwitchOn);
    EXPECT_NE(at("BinaryCell", 4, 7), nullptr) << "a switched-off Pusher does not act";
    EXPECT_EQ(sounds("ModSound6"), 1);
    EXPECT_FALSE(shown(the("Switcher"), "Holder")) << "the holder shows only while it acts";
    // Another round in the same run: the Switcher turns the Pusher on again, and in the same round
    // the Pusher moves the cell from (4, 7) to (4, 6).
    ASSERT_TRUE(stepActions(2));
    EXPECT_FALSE(shown(pusher, "Standby"));
    EXPECT_NE(at("BinaryCell", 4, 6), nullptr) << "switched on again, it pushes";
}

TEST_F(UnitsTest, ASwitchedOffSwitcherLeavesTheUnitInFrontAsItIs) {
    load("open", {unit("Switcher", 3, 8, 0, 1), unit("Pusher", 4, 8, 270, 2)});
    the("Switcher").sendMessage("Switch");
    // Only the Switcher's own action runs, so whatever state the Pusher is in afterwards comes
    // from that action.
    ASSERT_TRUE(stepActions(1));
    EXPECT_TRUE(the("Pusher").getComponent<Pusher>()->isSwitchOn);
    EXPECT_FALSE(shown(the("Pusher"), "Standby"));
    EXPECT_EQ(sounds("ModSound6"), 0);
}

TEST_F(UnitsTest, SwapperTradesTheUnitsOnItsPoints) {
    // The facing belongs to the point a unit arrives on, not the one it leaves. The Rotator,
    // facing 180, arrives on the arrow at (4, 4) and takes its 90; the Spinner arrives on the dot
    // at (6, 4) and keeps 0.
    play({swapper(2, 4, 1, {{4, 4, true, 90}, {6, 4}}), unit("Spinner", 4, 4, 0, 2),
          unit("Rotator", 6, 4, 180, 3)},
         1);
    EXPECT_EQ(where(the("Spinner")), (Vec3{6, 4, 0}));
    EXPECT_EQ(angle(the("Spinner")), 0.f) << "a dot keeps the facing";
    EXPECT_EQ(where(the("Rotator")), (Vec3{4, 4, 0}));
    EXPECT_EQ(angle(the("Rotator")), 90.f) << "an arrow sets it";
    EXPECT_EQ(sounds("ModSound8"), 1);
}

TEST_F(UnitsTest, SwapperWithOneUnitMovesItAndWithNoneOnlyPlaysItsEffect) {
    play({swapper(2, 4, 1, {{4, 4}, {6, 4}}), unit("Spinner", 4, 4, 0, 2)}, 1);
    EXPECT_EQ(where(the("Spinner")), (Vec3{6, 4, 0}));
    struct Case {
        const char* what;
        Unit unit;
        int sound;
    };
    // Both cases end their action, which play() asserts, but only the one with both points placed
    // plays the swap sound.
    for (const Case& c : {Case{"no unit on either point", swapper(2, 4, 1, {{4, 4}, {6, 4}}), 1},
                          Case{"one point unplaced", swapper(2, 4, 1, {{4, 4}}), 0}}) {
        SCOPED_TRACE(c.what);
        play({c.unit}, 1);
        EXPECT_EQ(sounds("ModSound8"), c.sound);
        EXPECT_EQ(bus.errors, 0);
    }
}

// Switched off, it plays only its effect, whose end ends the action.
TEST_F(UnitsTest, ASwitchedOffSwapperSwapsNothing) {
    load("open", {swapper(2, 4, 1, {{4, 4}, {6, 4}}), unit("Spinner", 4, 4, 0, 2)});
    the("Swapper").sendMessage("Switch");
    ASSERT_TRUE(stepActions(1));
    EXPECT_EQ(where(the("Spinner")), (Vec3{4, 4, 0}));
    EXPECT_EQ(sounds("ModSound8"), 0);
}

// A cell on a swap point halts the run with the collision alert instead of hanging.
TEST_F(UnitsTest, SwapperOnACellHaltsTheRun) {
    // One swap point lies on the generator, where a cell waits, and the other under a Mover. The
    // Mover shows whether half of the swap was carried out before the halt.
    load("open", {swapper(2, 5, 1, {{4, 7}, {2, 4}}), unit("Mover", 2, 4, 0, 2)});
    send("Play");
    // A fixed number of frames runs however soon the halt comes, so a second error or a late swap
    // would show in the checks.
    frames(30);
    EXPECT_EQ(bus.errors, 1);
    EXPECT_EQ(count("CollisionWarning"), 1);
    EXPECT_TRUE(shown(*at("BinaryCell", 4, 7), "Error"));
    EXPECT_EQ(where(the("Mover")), (Vec3{2, 4, 0})) << "nothing is swapped";
    EXPECT_EQ(sounds("ModSound8"), 0);
    EXPECT_FALSE(logic().enabled());
}

TEST_F(UnitsTest, SwapPointsKeepTheirPlaceWhenTheSwapperIsMovedOrTurned) {
    struct Case {
        const char* what;
        Unit other;
        Vec3 swapperAt;
        float facing;
    };
    for (const Case& c : {Case{"pushed", unit("Pusher", 1, 5, 0, 1), {3, 5, 0}, 0},
                          Case{"turned", unit("Spinner", 1, 5, 0, 1), {2, 5, 0}, 270}}) {
        SCOPED_TRACE(c.what);
        // The other unit has number 1 and only one action runs, so the Swapper is moved or turned
        // but has not acted itself.
        play({c.other, swapper(2, 5, 2, {{2, 3}, {6, 3}})}, 1);
        GameObject& s = the("Swapper");
        EXPECT_EQ(where(s), c.swapperAt);
        EXPECT_EQ(angle(s), c.facing);
        GameObject& one = s.transform().find("PointOne")->gameObject();
        // The points are children of the Swapper and would normally follow it. They must be held
        // at their world position and upright, while the line's far end follows the Swapper.
        EXPECT_EQ(where(one), (Vec3{2, 3, 0}));
        EXPECT_EQ(angle(one), 0.f) << "upright";
        const auto* line = one.getComponent<LineRenderer>();
        EXPECT_EQ(line->start, (Vec3{2, 3, 0}));
        EXPECT_EQ(line->end, c.swapperAt);
    }
}

// A hint's display copy is drawn as it stands: its points go where it goes.
TEST_F(UnitsTest, AHintsCopyOfASwapperTakesItsPointsAlong) {
    load("open", {swapper(2, 4, 1, {{2, 3}, {6, 3}})});
    GameObject& copy = the("Swapper");
    // The tag is what sets this apart from a Swapper in play, whose points stay put. The copy
    // moves by (1, 1), so its point must go from (2, 3) to (3, 4).
    copy.setTag("Hint");
    frames(1);
    copy.transform().setPosition({3, 5, 0});
    frames(1);
    EXPECT_EQ(where(copy.transform().find("PointOne")->gameObject()), (Vec3{3, 4, 0}));
}

}  // namespace
}  // namespace cw::test
