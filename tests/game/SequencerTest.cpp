// The sequencer's state table, with probe units that log what reaches them and end each
// action through the bus one frame later, like every unit.
#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/CounterInt.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/UnitContract.h"
#include "tests/game/GameTest.h"

namespace cw::test {
namespace {

// Stands in for a real unit: each message the sequencer sends becomes one trace line made of a
// word and the unit's number, such as "activate 3". Select, CounterError and Deselect only log,
// while Activate also starts the routine that ends the action.
class Probe : public Component {
public:
    // Shared by all probes, so it records the order in which messages reach different units. Being
    // static it outlives each test's world, which is why the fixture clears it.
    static inline std::vector<std::string> trace;
    static void declare(TypeBuilder<Probe>& t) {
        t.message("Activate", &Probe::Activate)
            .message("Select", &Probe::Select)
            .message("CounterError", &Probe::CounterError);
    }
    // The deselect event goes to every enabled probe, highlighted or not, so one raise adds a line
    // for each of them.
    void onEnable() override { EventManager::onDeselect.subscribe<&Probe::Deselect>(this); }
    void onDisable() override { EventManager::onDeselect.unsubscribe<&Probe::Deselect>(this); }
    void Activate() {
        // Logged before the routine starts, so a unit's line stands in the trace before anything
        // its end of action sets off.
        note("activate");
        startRoutine(UnitContract::stopRoutine());
    }
    void Select() { note("select"); }
    void CounterError() { note("error"); }
    void Deselect() { note("deselect"); }

private:
    // Needs a CounterInt on the same object, as the pointer is used unchecked; probes() adds one
    // before the Probe.
    void note(const char* what) {
        trace.push_back(std::string(what) + " " +
                        std::to_string(gameObject().getComponent<CounterInt>()->counterInt));
    }
};

class SequencerTest : public GameTest {
protected:
    SequencerTest() {
        // The type is registered only if it is not yet known, since this constructor runs again
        // for each test in the process.
        if (!Registry::has<Probe>()) Registry::add<Probe>("Probe");
        Probe::trace.clear();
        load("open", {});
        frames(1);
    }

    // Creates one unit per number, in the order given and one position apart along y = 3. Tests
    // pass numbers out of order, such as {7, 1, 3}, to show that acting follows the number and not
    // the order of creation.
    void probes(const std::vector<int>& numbers) {
        int x = 1;
        for (int n : numbers) {
            GameObject& unit = game.world.create("Probe");
            unit.transform().setPosition({static_cast<float>(x++), 3, 0});
            unit.addComponent<CounterInt>().counterInt = n;
            unit.addComponent<Probe>();
        }
    }
    // The trace without the deselections, which every probe logs.
    std::vector<std::string> acts() const {
        std::vector<std::string> out;
        for (const auto& t : Probe::trace)
            if (!t.starts_with("deselect")) out.push_back(t);
        return out;
    }
    // Hands over the trace and leaves it empty, so the next call returns only what was logged
    // since.
    std::vector<std::string> take() { return std::exchange(Probe::trace, {}); }
};

TEST_F(SequencerTest, ContinuousRunActsByNumberWithGapsAndStartsAgain) {
    probes({7, 1, 3});
    send("Play");
    // Play activates the first unit at once and each frame then ends one action and starts the
    // next, so 6 frames give 1 + 6 = 7 activations.
    frames(6);
    EXPECT_EQ(acts(),
              (std::vector<std::string>{"activate 1", "activate 3", "activate 7", "activate 1",
                                        "activate 3", "activate 7", "activate 1"}));
    EXPECT_EQ(bus.errors, 0);
}

TEST_F(SequencerTest, ASingleUnitActsAgainAndAgain) {
    probes({4});
    send("Play");
    frames(3);
    EXPECT_EQ(acts(), (std::vector<std::string>(4, "activate 4")));
}

TEST_F(SequencerTest, SharedNumbersMarkEverySharerAndHaltBeforeAnyAction) {
    // Two units share the number 2; 1 and 3 are unique and must stay unmarked. The trace must hold
    // the two error lines alone, which also proves that no unit was activated.
    probes({3, 2, 1, 2});
    send("Play");
    frames(3);
    auto marked = acts();
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<std::string>{"error 2", "error 2"}));
    EXPECT_TRUE(logic().Error);
    EXPECT_TRUE(logic().SeqError);
    EXPECT_FALSE(logic().enabled());
    EXPECT_EQ(count("SeqWarning"), 1);
    EXPECT_EQ(count("CollisionWarning"), 0);
    EXPECT_EQ(std::count(bus.sounds.begin(), bus.sounds.end(), "AlertSound"), 1);
}

TEST_F(SequencerTest, AStepPressHighlightsThenLetsActInTurn) {
    probes({1, 2});
    struct Step {
        const char* message;
        int frames;  // run after the message
        std::vector<std::string> trace;
    };
    // StepPlay alternates between highlighting the next unit and letting it act. The final Play
    // runs no frames, because a single one would already end unit 1's action and add "activate 2".
    const std::vector<Step> steps{
        {"StepPlay", 2, {"select 1"}}, {"StepPlay", 2, {"activate 1", "deselect 1", "deselect 2"}},
        {"StepPlay", 2, {"select 2"}}, {"StepPlay", 2, {"activate 2", "deselect 1", "deselect 2"}},
        {"StepPlay", 2, {"select 1"}}, {"Play", 0, {"deselect 1", "deselect 2", "activate 1"}},
    };
    for (const Step& s : steps) {
        send(s.message);
        frames(s.frames);
        // Taking the trace here empties it, so each row lists only what its own message and frames
        // caused.
        EXPECT_EQ(take(), s.trace) << "after " << s.message;
    }
}

TEST_F(SequencerTest, PressesWhileAUnitActsStepByStepStartNothing) {
    probes({1, 2});
    // No frame runs between these four messages, so unit 1's action cannot have ended when the
    // last two arrive. Both must be dropped and not queued, which the three frames afterwards
    // confirm.
    send("StepPlay");
    send("StepPlay");  // unit 1 acts now
    send("Play");
    send("StepPlay");
    EXPECT_EQ(acts(), (std::vector<std::string>{"select 1", "activate 1"}));
    frames(3);
    EXPECT_EQ(acts(), (std::vector<std::string>{"select 1", "activate 1"}));
    EXPECT_FALSE(logic().isActive);
    // CurrentUnit counts from 0, so 1 means that unit 2 is next.
    EXPECT_EQ(logic().CurrentUnit, 1);
}

TEST_F(SequencerTest, AStepPressDuringAContinuousRunStopsAfterTheCurrentAction) {
    probes({1, 2, 3});
    send("Play");
    frames(1);  // unit 1 has ended, unit 2 acts
    send("StepPlay");
    frames(3);
    EXPECT_EQ(acts(), (std::vector<std::string>{"activate 1", "activate 2"}));
    EXPECT_EQ(logic().Step, 1);
    EXPECT_FALSE(logic().isActive);
    // Drops the lines of the run so far, so the next check sees only what the new press logs.
    take();
    send("StepPlay");
    EXPECT_EQ(acts(), (std::vector<std::string>{"select 3"}));
}

TEST_F(SequencerTest, PlayAfterStepsGoesOnFromTheNextUnitWithHighlightsGone) {
    probes({1, 2, 3});
    send("StepPlay");
    send("StepPlay");
    frames(2);
    take();
    send("Play");
    const auto trace = take();
    // Three deselections, one per probe, and one activation make 4. The size is asserted first
    // because the checks below index into the trace.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace.back(), "activate 2");
    EXPECT_TRUE(trace[0].starts_with("deselect"));
    EXPECT_TRUE(logic().isActive);
    EXPECT_FALSE(logic().onStepPlay);
}

// After the last unit has acted step by step, Play starts again from the first.
TEST_F(SequencerTest, PlayAfterTheLastStepStartsAgainFromTheFirstUnit) {
    probes({1, 2});
    for (int i = 0; i < 4; ++i) {  // highlight 1, let it act, highlight 2, let it act
        send("StepPlay");
        frames(2);
    }
    take();
    send("Play");
    EXPECT_EQ(acts(), (std::vector<std::string>{"activate 1"}));
}

// Subscribed when enabled, unsubscribed when disabled: switched off and on, it hears once.
TEST_F(SequencerTest, ASequencerSwitchedOffAndOnHearsEachEndOfActionOnce) {
    probes({1, 2, 3});
    logic().setEnabled(false);
    logic().setEnabled(true);
    send("Play");
    frames(1);
    // An end of action heard twice would advance the sequencer twice in this frame, taking
    // CurrentUnit past 1 and activating unit 3 as well.
    EXPECT_EQ(logic().CurrentUnit, 1);
    EXPECT_EQ(acts(), (std::vector<std::string>{"activate 1", "activate 2"}));
}

// Whatever raises onError after the first, the run shows one alert and stays halted.
TEST_F(SequencerTest, OneAlertPerHaltedRun) {
    probes({1, 2});
    send("Play");
    frames(2);
    EventManager::onError.raise();
    EventManager::onError.raise();
    frames(3);
    // Taken after the errors and some further frames, so comparing with it later shows that
    // neither Play nor StepPlay restarts a halted run.
    const auto before = acts();
    send("Play");
    send("StepPlay");
    frames(3);
    EXPECT_EQ(acts(), before);
    EXPECT_EQ(count("CollisionWarning"), 1);
    EXPECT_EQ(std::count(bus.sounds.begin(), bus.sounds.end(), "AlertSound"), 1);
    EXPECT_FALSE(camera().getComponent<Drag>()->enabled()) << "editing stays off";
    EXPECT_FALSE(camera().getComponent<Drop>()->enabled());
}

}  // namespace
}  // namespace cw::test
