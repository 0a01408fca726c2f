/*
 * Steps Animators frame by frame and checks their state, state time, events, track values and log
 * lines. The PlaybackTest cases share one controller, in which "Act" falls back to the default
 * state at its end while "Held" stays on its last frame; the other tests write small content of
 * their own. Parameters are set between calls of frames(), and the following step both takes the
 * transition and starts playing the clip. Events are compared as "name@frame", so the checks cover
 * order and timing together.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/render/Render.h"

using Heard = std::vector<std::string>;

namespace {

// A one-second clip with events at its start, inside it and at its very end, started by a
// trigger or a bool.
class PlaybackTest : public AnimTest {
protected:
    PlaybackTest() {
        content.write("Animations/Clips/Act", R"({ "length": 1, "events": [
            { "time": 1, "name": "Stop" }, { "time": 0.5, "name": "Release" },
            { "time": 0, "name": "Grab" }, { "time": 0.25, "name": "Mark" } ] })");
        // Idle leads to Act by two separate transitions, so either "Go" or "Run" is enough. Act
        // and Held play the same clip and differ in what happens at its end.
        content.write("Animations/Unit", R"({
            "parameters": { "Go": "trigger", "Run": "bool", "Keep": "bool" },
            "default": "Idle",
            "states": { "Idle": {}, "Act": { "clip": "Animations/Clips/Act" },
                        "Held": { "clip": "Animations/Clips/Act", "end": "hold" } },
            "transitions": [
                { "from": "Idle", "to": "Act", "when": { "Go": "trigger" } },
                { "from": "Idle", "to": "Act", "when": { "Run": true } },
                { "from": "any", "to": "Held", "when": { "Keep": true } },
                { "from": "Held", "to": "Idle", "when": { "Keep": false } } ] })");
    }
    // This initializer runs before the constructor body has written the files. That works because
    // animated() just stores the path, and the controller is read later, when it is first needed.
    cw::Animator& unit = animated("Animations/Unit");
};

TEST_F(PlaybackTest, SmallStepsFireEachEventOnceInOrder) {
    unit.setTrigger("Go");
    // 90 steps of 1/60 s make 1.5 s, enough to pass the end of the one-second clip.
    frames(90);
    Heard names;
    // Frame numbers are cut off, since rounding in the sum of 1/60 steps could move an event to a
    // neighbouring frame.
    for (const std::string& h : takeHeard()) names.push_back(h.substr(0, h.find('@')));
    EXPECT_EQ(names, (Heard{"Grab", "Mark", "Release", "Stop"}));
    EXPECT_EQ(unit.stateName(), "Idle");
}

TEST_F(PlaybackTest, StepsEndingOnAnEventFireItOnce) {
    unit.setTrigger("Go");
    // Quarters add up exactly in floating point, so steps end right on the events. Frame 1 covers
    // 0 to 0.25 and gives Grab and Mark, frame 2 ends on Release at 0.5 and frame 4 on Stop at 1.
    // An event belongs to the step that reaches it, and the next step must not repeat it.
    frames(6, 0.25f);
    EXPECT_EQ(takeHeard(), (Heard{"Grab@1", "Mark@1", "Release@2", "Stop@4"}));
}

TEST_F(PlaybackTest, OneLargeStepFiresEveryEventPassedInOrder) {
    unit.setTrigger("Go");
    frames(1, 5);
    EXPECT_EQ(takeHeard(), (Heard{"Grab@1", "Mark@1", "Release@1", "Stop@1"}));
    EXPECT_EQ(unit.stateName(), "Idle") << "the ended clip went back to the default state";
    frames(3, 5);
    EXPECT_EQ(takeHeard(), Heard{}) << "the trigger was used up";
}

TEST_F(PlaybackTest, SpeedZeroFreezesWhereItIs) {
    unit.setTrigger("Go");
    frames(1, 0.3f);
    unit.speed = 0;
    frames(20, 0.3f);
    EXPECT_EQ(takeHeard(), (Heard{"Grab@1", "Mark@1"}));
    EXPECT_FLOAT_EQ(unit.stateTime(), 0.3f);
    // Frame 22 adds 0.3 s at double speed to the frozen 0.3, giving 0.9: past Release at 0.5,
    // short of Stop at 1.
    unit.speed = 2;
    frames(1, 0.3f);
    EXPECT_EQ(takeHeard(), (Heard{"Release@22"}));
    EXPECT_FLOAT_EQ(unit.stateTime(), 0.9f);
}

TEST_F(PlaybackTest, UnscaledTimeRunsWhileTheGameIsPaused) {
    cw::Animator& fade = animated("Animations/Unit", "Fade");
    fade.unscaledTime = true;
    world.time().timeScale = 0;
    unit.setTrigger("Go");
    fade.setTrigger("Go");
    frames(2, 0.6f);
    // Both objects write to the same list, but these four come from fade: it reaches 0.6 in frame
    // 1 and passes the end in frame 2.
    EXPECT_EQ(takeHeard(), (Heard{"Grab@1", "Mark@1", "Release@1", "Stop@2"}));
    EXPECT_EQ(unit.stateName(), "Idle") << "scaled time stood still, transitions too";
    world.time().timeScale = 1;
    frames(1, 0.1f);
    // This Grab is unit's. Its trigger waited through the pause, while fade has already used up
    // its own.
    EXPECT_EQ(takeHeard(), (Heard{"Grab@3"}));
}

TEST_F(PlaybackTest, TriggerWaitsUntilATransitionUsesIt) {
    unit.setBool("Keep", true);
    frames(1);
    EXPECT_EQ(unit.stateName(), "Held");
    unit.setTrigger("Go");  // no transition from Held takes it
    frames(5);
    unit.setBool("Keep", false);
    frames(2);  // back to Idle, then the waiting trigger starts Act
    EXPECT_EQ(unit.stateName(), "Act");
    frames(1, 5);
    EXPECT_EQ(unit.stateName(), "Idle");
    unit.setTrigger("Go");
    // Withdraws the trigger before a step can use it, so the frames below leave the state alone.
    unit.resetTrigger("Go");
    frames(3);
    EXPECT_EQ(unit.stateName(), "Idle");
}

TEST_F(PlaybackTest, HoldKeepsTheLastFrameUntilATransitionLeaves) {
    unit.setBool("Keep", true);
    frames(1, 5);
    EXPECT_EQ(unit.stateName(), "Held");
    // The 5 s step is cut to the clip's length of 1.
    EXPECT_FLOAT_EQ(unit.stateTime(), 1);
    takeHeard();
    // Keep is still true and its transition starts from "any", yet Held is not entered again; a
    // restart would call Grab anew.
    frames(5);
    EXPECT_EQ(takeHeard(), Heard{}) << "a held clip calls nothing more";
    unit.setBool("Keep", false);
    frames(1);
    EXPECT_EQ(unit.stateName(), "Idle");
}

TEST_F(PlaybackTest, ABoolThatStaysTrueReplaysTheClip) {
    unit.setBool("Run", true);
    // Each 1 s step plays the whole clip and falls back to Idle, where Run, unlike a trigger, is
    // still set and starts Act again in the next frame.
    frames(2, 1);
    EXPECT_EQ(takeHeard(), (Heard{"Grab@1", "Mark@1", "Release@1", "Stop@1", "Grab@2", "Mark@2",
                                  "Release@2", "Stop@2"}));
}

// Events come in the animation step: after update, before late update, in the same frame.
TEST_F(PlaybackTest, EventsRunBetweenUpdateAndLateUpdate) {
    // The record normally leaves out the update hooks; this switches them on for the order check.
    unit.gameObject().getComponent<EventLog>()->hooks = true;
    unit.setTrigger("Go");
    frames(1, 0.1f);
    EXPECT_EQ(takeHeard(), (Heard{"update@1", "Grab@1", "late@1"}));
}

TEST_F(PlaybackTest, SwitchedOnAgainItStartsAfresh) {
    unit.setBool("Keep", true);
    frames(1);
    unit.setEnabled(false);
    frames(1);
    unit.setEnabled(true);
    // Read without another frame: switching off and on has already brought back the default state
    // and cleared Keep.
    EXPECT_EQ(unit.stateName(), "Idle");
    EXPECT_FALSE(unit.getBool("Keep"));
}

// An event that switches the animator off ends that step's events there.
struct Halt : cw::Component {
    // Declares the same event name as EventLog, so one clip event reaches both components of the
    // object.
    static void declare(cw::TypeBuilder<Halt>& t) { t.event("Grab", &Halt::grab); }
    void grab() { gameObject().getComponent<cw::Animator>()->setEnabled(false); }
};

TEST_F(PlaybackTest, EventThatSwitchesTheAnimatorOffStopsTheRest) {
    if (!cw::Registry::has<Halt>()) cw::Registry::add<Halt>("HaltForAnimatorTest");
    unit.gameObject().addComponent<Halt>();
    unit.setTrigger("Go");
    // The first 1 s step would pass all four events, but Grab switches the animator off, so Mark,
    // Release and Stop are dropped and the next two frames stay silent.
    frames(3, 1);
    EXPECT_EQ(takeHeard(), (Heard{"Grab@1"}));
}

TEST_F(AnimTest, MisnamedParametersAreLoggedAndChangeNothing) {
    content.write("Animations/P", R"({ "parameters": { "Go": "trigger", "On": "bool" },
        "default": "A", "states": { "A": {} } })");
    cw::Animator& a = animated("Animations/P");
    // No frame has run yet, so the controller has to be read for these calls. A wrong kind and an
    // unknown name are each logged once, while the correct getBool below adds no line.
    a.setBool("Go", true);
    a.setTrigger("On");
    a.setBool("Nope", true);
    EXPECT_FALSE(a.getBool("On"));
    const auto lines = cw::Log::take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("no bool parameter \"Go\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no trigger parameter \"On\""), std::string::npos) << lines[1];
}

TEST_F(AnimTest, UnloadableControllerLogsOnceAndStaysIdle) {
    content.write("Animations/Broken", R"({ "default": "A" )");
    // An absent file, JSON cut short and a path leading out of the folder all have to end the same
    // way.
    for (const char* path : {"Animations/Missing", "Animations/Broken", "../Animations/Up"}) {
        cw::Animator& a = animated(path);
        frames(3);
        a.setBool("Any", true);
        EXPECT_FALSE(a.getBool("Any"));
        EXPECT_EQ(a.stateName(), "");
        const auto lines = cw::Log::take();
        // One line in total: neither the further frames nor the parameter calls on the idle
        // animator add to it.
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_NE(lines[0].find("Animator on Unit stays idle"), std::string::npos) << lines[0];
        a.gameObject().destroy();
        frames(1);
    }
}

// Built on a bare World with no cw::Animation, so nothing can load the controller. Unlike an
// unloadable file, this is not logged at all.
TEST(AnimatorAlone, WithoutAServiceItStaysIdle) {
    cw::registerAnimComponents();
    cw::World world;
    auto& a = world.create("Unit").addComponent<cw::Animator>();
    a.controller = "Animations/Anything";
    world.frame();
    a.setTrigger("Go");
    EXPECT_EQ(a.stateName(), "");
    EXPECT_TRUE(cw::Log::take().empty());
}

// Tracks on the object and on children by path, halfway through a one-second clip.
TEST_F(AnimTest, TracksInterpolateTheirProperties) {
    // The color and alpha tracks write to a SpriteRenderer, which has to be registered before it
    // is added below.
    cw::registerRenderComponents();
    content.write("Animations/Clips/Show", R"({ "length": 1, "tracks": [
        { "path": "Holder/Grabber", "property": "localPosition", "keys": [[0, [1, 0]], [1, [2, 1]]] },
        { "property": "rotation", "keys": [[0, 0], [1, 90]] },
        { "property": "scale", "keys": [[0, [1, 1, 1]], [0.25, [2, 2, 2]], [0.75, [4, 2, 1]]] },
        { "path": "Holder/Flag", "property": "active", "keys": [[0, false], [0.6, true]] },
        { "path": "Holder/Grabber", "property": "color", "keys": [[0, "#ff0000"], [1, "#0000ff"]] },
        { "path": "Holder", "property": "alpha", "keys": [[0.5, 1], [1, 0]] } ] })");
    content.write("Animations/Show", R"({ "default": "Show",
        "states": { "Show": { "clip": "Animations/Clips/Show", "end": "hold" } } })");
    cw::Animator& a = animated("Animations/Show");
    cw::GameObject& holder = world.create("Holder", &a.gameObject());
    cw::GameObject& grabber = world.create("Grabber", &holder);
    cw::GameObject& flag = world.create("Flag", &holder);
    grabber.transform().setLocalPosition({0, 0, 5});
    auto& grabberSprite = grabber.addComponent<cw::SpriteRenderer>();
    auto& holderSprite = holder.addComponent<cw::SpriteRenderer>();
    frames(1, 0.5f);
    EXPECT_EQ(grabber.transform().localPosition(), (cw::Vec3{1.5f, 0.5f, 5})) << "z is kept";
    EXPECT_FLOAT_EQ(a.transform().localRotation(), 45);
    // At 0.5 the time is halfway between the scale keys at 0.25 and 0.75, so (2, 2, 2) and (4, 2,
    // 1) give (3, 2, 1.5).
    EXPECT_EQ(a.transform().localScale(), (cw::Vec3{3, 2, 1.5f}));
    // An active track switches at its key and does not blend: false holds until 0.6.
    EXPECT_FALSE(flag.activeSelf());
    EXPECT_EQ(grabberSprite.color, (cw::Color{0.5f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(holderSprite.color.a, 1);
    // Now at 0.75: past the flag's key at 0.6, and halfway through the fade from 1 at 0.5 to 0 at
    // 1.
    frames(1, 0.25f);
    EXPECT_TRUE(flag.activeSelf());
    EXPECT_FLOAT_EQ(holderSprite.color.a, 0.5f);
    frames(1, 5);
    EXPECT_EQ(grabber.transform().localPosition(), (cw::Vec3{2, 1, 5})) << "held at the end";
    grabber.transform().setLocalPosition({7, 7, 0});
    frames(2);
    EXPECT_EQ(grabber.transform().localPosition(), (cw::Vec3{7, 7, 0}))
        << "a held frame is written once, then code may move it";
}

TEST_F(AnimTest, TrackWithoutItsObjectIsLoggedOnceAndSkipped) {
    content.write("Animations/Clips/Lost", R"({ "length": 1, "tracks": [
        { "path": "Nobody", "property": "rotation", "keys": [[0, 0], [1, 90]] },
        { "property": "alpha", "keys": [[0, 0]] },
        { "property": "rotation", "keys": [[0, 0], [1, 90]] } ] })");
    content.write("Animations/Lost", R"({ "default": "Lost",
        "states": { "Lost": { "clip": "Animations/Clips/Lost" } } })");
    cw::Animator& a = animated("Animations/Lost");
    frames(2, 0.5f);  // to the end, and afresh from the start
    EXPECT_EQ(cw::Log::take().size(), 2u) << "no \"Nobody\", no sprite on the object";
    EXPECT_FLOAT_EQ(a.transform().localRotation(), 90);
    // Lost is its own default state, so reaching the end at 1 s restarts it at time 0, while the
    // rotation keeps the 90 written last.
    EXPECT_FLOAT_EQ(a.stateTime(), 0);
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(a.transform().localRotation(), 45) << "the other tracks play on";
    // The clip has started over, but its two unusable tracks are not reported a second time.
    EXPECT_TRUE(cw::Log::take().empty());
}

}  // namespace
