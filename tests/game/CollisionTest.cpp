// Things that must not touch halt the run: one alert, error markers, motion frozen.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/Rotator.h"
#include "tests/game/GameTest.h"

namespace cw::test {
namespace {

class CollisionTest : public GameTest {
protected:
    // Runs continuously until the first error, at most `limit` frames.
    bool haltsWithin(const std::string& fixture, const std::vector<Unit>& units, int limit = 600) {
        load(fixture, units);
        send("Play");
        return runUntil([&] { return bus.errors > 0; }, limit);
    }
    void expectHalted() {
        frames(30);
        EXPECT_TRUE(logic().Error);
        EXPECT_FALSE(logic().SeqError);
        EXPECT_FALSE(logic().enabled());
        EXPECT_EQ(count("CollisionWarning"), 1);
        EXPECT_EQ(count("SeqWarning"), 0);
        EXPECT_EQ(count("Icon_menu"), 0) << "the palette is hidden";
        EXPECT_EQ(std::count(bus.sounds.begin(), bus.sounds.end(), "AlertSound"), 1);
    }
    // Where everything stands, the parts of units included.
    std::string poses() const {
        std::ostringstream out;
        for (const auto& o : game.world.objects()) {
            const Vec3 p = o->transform().position();
            out << o->name() << " " << p.x << "," << p.y << " r" << o->transform().rotation()
                << "\n";
        }
        return out.str();
    }
    bool cellShowsError() {
        for (GameObject* cell : named("BinaryCell"))
            if (shown(*cell, "Error")) return true;
        return false;
    }
};

// The held cell sweeps through the position between the Rotator's start and end facing.
TEST_F(CollisionTest, ACellCarriedThroughTheDiagonalOfATurnHitsWhatStandsThere) {
    ASSERT_TRUE(haltsWithin("open", {unit("Rotator", 3, 7, 0, 1), unit("Spinner", 4, 6, 90, 2)}));
    expectHalted();
    EXPECT_TRUE(cellShowsError());
    EXPECT_TRUE(shown(*named("Spinner").front(), "Error"));
    auto* rotator = named("Rotator").front()->getComponent<Rotator>();
    EXPECT_FALSE(rotator->isRotate) << "the turn stops where it is";
    const float stuck = named("Rotator").front()->transform().rotation();
    EXPECT_GT(stuck, 270.f);
    EXPECT_LT(stuck, 360.f);
}

// Whatever raised it, the first error stops every motion where it is: the Pusher's arm
// freezes, the others stop turning or travelling.
TEST_F(CollisionTest, AnErrorHaltsEveryMotionHalfway) {
    for (const Unit& u : {unit("Pusher", 3, 7, 0, 1), unit("Rotator", 3, 7, 0, 1),
                          unit("Mover", 2, 4, 0, 1), unit("Spinner", 3, 7, 0, 1)}) {
        SCOPED_TRACE(u.kind);
        load("open", {u});
        send("Play");
        frames(8);  // about halfway through the action
        EventManager::onError.raise();
        const std::string halted = poses();
        frames(60);
        EXPECT_EQ(poses(), halted);
    }
}

TEST_F(CollisionTest, AnEmptyTurnPastANeighbourTouchesNothing) {
    load("open", {unit("Rotator", 2, 4, 0, 1), unit("Spinner", 3, 5, 0, 2)});
    send("Play");
    ASSERT_TRUE(runActions(8));
    EXPECT_EQ(bus.errors, 0);
}

// The second push meets the cell the first one left there.
TEST_F(CollisionTest, ACellPushedIntoACell) {
    ASSERT_TRUE(haltsWithin("open", {unit("Pusher", 3, 7, 0, 1)}));
    EXPECT_EQ(bus.errors, 2) << "both cells report the contact";
    expectHalted();
    EXPECT_TRUE(cellShowsError());
    EXPECT_EQ(bus.collects, 0);
}

TEST_F(CollisionTest, AUnitPushedIntoTheGenerator) {
    ASSERT_TRUE(haltsWithin("open", {unit("Pusher", 4, 9, 270, 1), unit("Spinner", 4, 8, 0, 2)}));
    expectHalted();
    EXPECT_TRUE(shown(*named("Spinner").front(), "Error"));
    const auto lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Generator"), lines.end());
}

TEST_F(CollisionTest, ACellPushedIntoAnObstacle) {
    ASSERT_TRUE(haltsWithin("blocked", {unit("Pusher", 4, 8, 270, 1)}));
    expectHalted();
    EXPECT_TRUE(cellShowsError());
    const auto lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BLockCollide"), lines.end());
}

// Shared numbers: the units that share one show their error markers, and nothing acts.
TEST_F(CollisionTest, SharedNumbersMarkTheUnitsThatShareThem) {
    load("open",
         {unit("Pusher", 3, 7, 0, 2), unit("Rotator", 2, 4, 0, 1), unit("Spinner", 5, 5, 0, 2)});
    send("Play");
    frames(30);
    EXPECT_TRUE(shown(*named("Pusher").front(), "Error"));
    EXPECT_TRUE(shown(*named("Spinner").front(), "Error"));
    EXPECT_FALSE(shown(*named("Rotator").front(), "Error"));
    EXPECT_EQ(count("SeqWarning"), 1);
    EXPECT_EQ(named("Rotator").front()->transform().rotation(), 0.f) << "nothing acts";
    EXPECT_NE(at("BinaryCell", 4, 7), nullptr);
}

// In the frame in which the collector takes the cell, the next unit's query still finds it;
// once it is gone the unit holds nothing, and the run goes on.
TEST_F(CollisionTest, AUnitActingOnTheCellTheCollectorTakesInTheSameFrame) {
    struct Case {
        const char* what;
        Unit second;
    };
    const std::vector<Case> cases{
        {"Pusher", unit("Pusher", 3, 8, 270, 2)},
        {"Rotator", unit("Rotator", 3, 6, 90, 2)},
        {"Spinner", unit("Spinner", 4, 7, 180, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("collect", {unit("Pusher", 1, 7, 0, 1), c.second});
        send("Play");
        ASSERT_TRUE(runActions(12))
            << bus.errors << " errors after " << bus.unitStops << " actions";
        EXPECT_EQ(bus.errors, 0);
        EXPECT_EQ(bus.collects, 6);
        EXPECT_EQ(count("BinaryCell"), 1) << "only the new one on the generator";
    }
}

}  // namespace
}  // namespace cw::test
