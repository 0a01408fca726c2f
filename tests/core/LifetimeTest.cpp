/*
 * Checks how long objects, components, references, cached searches, routines and scenes live, and
 * what still works while they are being torn down. Destroying an object or asking for another
 * scene only notes the wish; the work is done at the end of world.frame(), so the tests run a
 * frame between the request and the result. Several tests make many objects from inside a teardown
 * hook, so that the world's containers change while they are being gone through. Hook order is
 * read from the journal, and failures from the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "tests/core/Recorder.h"

using cwtest::Recorder;
using cwtest::takeJournal;
using Lines = std::vector<std::string>;

namespace {

class Lifetime : public ::testing::Test {
protected:
    // The log is reached through a static call and outlives a test, so lines left by an earlier
    // one are dropped here.
    void SetUp() override { cw::Log::take(); }
    cwtest::RecordedWorld rw;
    cw::World& world = rw.world;
};

TEST_F(Lifetime, RefsReadAsNullFromTheEndOfTheFrameOfDestruction) {
    Recorder& a = rw.spawn("A");
    cw::Ref<cw::GameObject> object = &a.gameObject();
    cw::Ref<Recorder> component = &a;
    cw::Ref<Recorder> seenInOnDestroy;
    // Copies the reference while its target is being torn down. The copy must read as null
    // afterwards, just like the original.
    a.then["onDestroy"] = [&] { seenInOnDestroy = component; };

    a.gameObject().destroy();
    EXPECT_EQ(object.get(), &a.gameObject());  // the rest of this frame still sees it
    EXPECT_TRUE(component);
    world.frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    // A reference whose target is gone equals one that was never set.
    EXPECT_EQ(component, cw::Ref<Recorder>());
    EXPECT_FALSE(seenInOnDestroy);
}

// Removal runs the hooks at once, but the reference holds until the frame ends, so code later in
// the frame can still use it.
TEST_F(Lifetime, RefToARemovedComponentDiesAtTheEndOfTheFrame) {
    Recorder& a = rw.spawn("A");
    Recorder& extra = a.gameObject().addComponent<Recorder>();
    cw::Ref<Recorder> ref = &extra;
    a.gameObject().removeComponent(extra);
    EXPECT_TRUE(ref);
    world.frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a.gameObject().getComponent<Recorder>(), &a);
}

TEST_F(Lifetime, ObjectsMadeWhileTearingDownAreNotLost) {
    // An onDestroy hook that makes objects: the loop over the dying ones must not dangle.
    Recorder& a = rw.spawn("A");
    a.then["onDestroy"] = [&] {
        for (int i = 0; i < 64; ++i) world.create("Debris");
    };
    a.gameObject().destroy();
    world.frame();
    // A itself is gone and all 64 new objects are there, none lost and none torn down with it.
    EXPECT_EQ(world.objects().size(), 64u);
}

// Uses no fixture, because the world has to end inside the test: the closing brace of the block
// destroys it while First's hook adds objects to it.
TEST(WorldEnd, HooksThatMakeObjectsOnTheWayOutDoNotDangle) {
    cwtest::registerRecorder();
    {
        cw::World world;
        Recorder& first = world.create("First").addComponent<Recorder>();
        world.create("Second").addComponent<Recorder>();
        first.then["onDisable"] = [&] {
            for (int i = 0; i < 64; ++i) world.create("Debris");
        };
    }
    const Lines lines = takeJournal();
    // Second comes after the object whose hook made the debris, and must still be torn down
    // exactly once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Second:onDestroy"), 1);
}

// The searches keep their answers between changes of the scene: each change that can alter an
// answer must be seen, asked again after every step.
TEST_F(Lifetime, SearchesFollowEveryChangeOfTheScene) {
    cw::GameObject& first = world.create("A");
    cw::GameObject* second = nullptr;
    cw::GameObject* parent = &world.create("Parent");
    struct Step {
        const char* what;
        std::function<void()> change;
        // A function and not a pointer, because second is still null when the table is built and
        // is set by the second step.
        std::function<cw::GameObject*()> expected;
    };
    const Step steps[] = {
        {"the first", [] {}, [&] { return &first; }},
        {"another made after it", [&] { second = &world.create("A"); }, [&] { return &first; }},
        {"the first asleep", [&] { first.setActive(false); }, [&] { return second; }},
        {"the second renamed", [&] { second->setName("B"); }, [] { return nullptr; }},
        {"the first awake", [&] { first.setActive(true); }, [&] { return &first; }},
        {"its parent asleep",
         [&] {
             // First's own flag stays on, so it disappears from the search only through its
             // parent. Second is called B at this point, which leaves no A to find.
             first.transform().setParent(&parent->transform());
             parent->setActive(false);
         },
         [] { return nullptr; }},
        {"the second named back", [&] { second->setName("A"); }, [&] { return second; }},
        {"the second destroyed",
         [&] {
             second->destroy();
             // Destroying alone would leave the object findable until the end of the frame.
             world.frame();
         },
         [] { return nullptr; }},
    };
    for (const Step& step : steps) {
        step.change();
        // With two active objects of that name the one made first is the answer, as the second
        // step shows.
        EXPECT_EQ(world.findByName("A"), step.expected()) << step.what;
    }
    // Asked before anything has the tag, so that an answer of null must also give way once the tag
    // is set.
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
    parent->setActive(true);
    first.setTag("Player");
    EXPECT_EQ(world.findWithTag("Player"), &first) << "a new tag";
}

// An object found while it is torn down is not found once it is freed.
TEST_F(Lifetime, AnObjectFoundByItsOwnDestroyHookIsNotFoundAfterwards) {
    Recorder& a = rw.spawn("A");
    // The search inside the hook gives the dying object as its answer. If that answer were kept
    // past the end of the frame, it would point to freed memory.
    a.then["onDestroy"] = [&] { EXPECT_EQ(world.findByName("A"), &a.gameObject()); };
    a.gameObject().destroy();
    world.frame();
    EXPECT_EQ(world.findByName("A"), nullptr);
}

// Four frames for two lines: the first gives none, the next two give one each, and the last shows
// that the routine is over.
TEST_F(Lifetime, RoutinesResumeOnceAFrameAfterTheUpdateStep) {
    Recorder& a = rw.spawn("A");
    a.routineFrames = 2;
    world.time().timeScale = 0;  // frames are counted, not time
    world.frame();
    world.frame();
    world.frame();
    world.frame();
    const Lines lines = takeJournal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "A:routine"), 2);
    // Looks at the line just before the first resume. There is one, since the journal begins with
    // the lines from spawning.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "A:routine")[-1], "A:update");
}

TEST_F(Lifetime, ARoutineStartedByARoutineWaitsItsOwnFrame) {
    Recorder& a = rw.spawn("A");
    a.routineFrames = 1;
    a.then["routine"] = [&] {
        // The second routine also writes "A:routine" and would run this action again, starting a
        // third.
        a.then.erase("routine");
        // Started during the routine step of the second frame. It must not resume in that same
        // step but in the third frame.
        a.startRoutine(a.waitFrames(1));
    };
    world.frame();
    world.frame();
    EXPECT_EQ(world.time().frameCount, 2);
    takeJournal();
    world.frame();
    EXPECT_EQ(takeJournal(), (Lines{"Physics", "A:update", "A:routine", "Animation", "A:lateUpdate",
                                    "Render", "EndFrame"}));
}

// The object still lives through the frame that destroys it, and the lines of that frame are
// thrown away. The routine had frames left, yet the two frames after it give none.
TEST_F(Lifetime, RoutinesOfADestroyedObjectAreDropped) {
    Recorder& a = rw.spawn("A");
    a.routineFrames = 5;
    world.frame();
    a.gameObject().destroy();
    world.frame();
    takeJournal();
    world.frame();
    world.frame();
    const Lines lines = takeJournal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "A:routine"), 0);
}

// Scenes made of recorder objects, by name.
class Scenes : public Lifetime {
protected:
    void SetUp() override {
        // The override replaces the base version, so the log is cleared only because of this call.
        Lifetime::SetUp();
        // Stands in for scene files. An unknown name throws, which the world turns into a log
        // line, as the test with "Nowhere" shows.
        world.setSceneSource([this](const std::string& name) {
            auto it = scenes.find(name);
            if (it == scenes.end())
                throw cw::ContentError("no scene file Scenes/" + name + ".json");
            return it->second;
        });
        // The map has to be filled before loadSceneNow, which asks the source for "First".
        scenes["First"] = scene({"Old"});
        scenes["Second"] = scene({"New"});
        world.loadSceneNow("First");
    }
    // Makes one node per name, so an empty list gives a scene without objects.
    static cw::TemplatePtr scene(const std::vector<std::string>& names) {
        auto t = std::make_shared<cw::Template>();
        for (const auto& n : names) t->nodes.push_back(cwtest::recorderNode(n));
        return t;
    }
    std::map<std::string, cw::TemplatePtr> scenes;
};

// The request comes in mid-update and the old scene still finishes its frame. Teardown and the
// waking of the new scene follow EndFrame within the same call, and start comes a frame later.
TEST_F(Scenes, LoadTakesEffectAfterTheFrame) {
    world.frame();
    auto* old = world.findByName("Old")->getComponent<Recorder>();
    old->then["update"] = [&] { world.loadScene("Second"); };
    takeJournal();
    world.frame();
    EXPECT_EQ(takeJournal(),
              (Lines{"Physics", "Old:update", "Animation", "Old:lateUpdate", "Render", "EndFrame",
                     "Old:onDisable", "Old:onDestroy", "New:awake", "New:onEnable"}));
    EXPECT_EQ(world.sceneName(), "Second");
    EXPECT_EQ(world.findByName("Old"), nullptr);
    world.frame();
    // Index 1, because Physics writes the first line of a frame.
    EXPECT_EQ(takeJournal()[1], "New:start");
}

TEST_F(Scenes, PersistentObjectsSurviveWithTheirChildren) {
    Recorder& keeper = rw.spawn("Keeper");
    rw.spawn("KeeperChild", &keeper.gameObject());
    // Set on the parent alone. The child is kept because it hangs under it.
    keeper.gameObject().setDontDestroyOnLoad();
    world.frame();
    world.loadScene("Second");
    world.frame();
    EXPECT_NE(world.findByName("Keeper"), nullptr);
    EXPECT_NE(world.findByName("KeeperChild"), nullptr);
    EXPECT_NE(world.findByName("New"), nullptr);
    EXPECT_EQ(world.findByName("Old"), nullptr);
    const Lines lines = takeJournal();
    // Being kept means being left alone: the object is not switched off and on again around the
    // load.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Keeper:onDisable"), 0);
}

TEST_F(Scenes, AnEmptySceneLoads) {
    scenes["Empty"] = scene({});
    world.loadScene("Empty");
    world.frame();
    EXPECT_EQ(world.sceneName(), "Empty");
    EXPECT_TRUE(world.objects().empty());
}

// The name is looked up at the end of the frame, not in loadScene. The old scene must not be torn
// down before that has succeeded.
TEST_F(Scenes, UnknownSceneIsLoggedAndTheCurrentOneStays) {
    world.loadScene("Nowhere");
    world.frame();
    EXPECT_EQ(world.sceneName(), "First");
    EXPECT_NE(world.findByName("Old"), nullptr);
    const auto log = cw::Log::take();
    // An assertion that stops the test, since the next line reads the first entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Nowhere"), std::string::npos);
}

TEST_F(Scenes, TeardownHooksThatMakeObjectsDoNotDangle) {
    // Gives the teardown another object to go on to after Old, whose hook has just made 64 more.
    rw.spawn("AfterOld");
    auto* old = world.findByName("Old")->getComponent<Recorder>();
    old->then["onDisable"] = [&] {
        for (int i = 0; i < 64; ++i) world.create("Debris");
    };
    world.loadScene("Second");
    world.frame();
    EXPECT_NE(world.findByName("New"), nullptr);
}

}  // namespace
