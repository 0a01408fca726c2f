/*
 * Checks that a prefab is refused at load time when a clip it can play calls an event its
 * components don't declare. The helper writes the clip, controller and prefab and hooks
 * checkClipEvents into a content loader, so the error comes out of loadTemplate().
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/ClipEventCheck.h"
#include "platform/content/Content.h"
#include "platform/core/ContentError.h"

namespace {

// A unit template whose Animator plays one clip calling the given event at 0.25 s.
class ClipEventCheck : public AnimTest {
protected:
    // Call this once per test: files keeps what it has loaded, so a second event name would be
    // checked against the first clip. The name goes into the JSON unescaped.
    cw::TemplatePtr loadUnitCalling(const std::string& event) {
        content.write("Animations/Clips/Act", R"({ "length": 0.5,
            "events": [ { "time": 0.25, "name": ")" +
                                                  event + R"(" } ] })");
        content.write(
            "Animations/Act",
            R"({ "default": "Act", "states": { "Act": { "clip": "Animations/Clips/Act" } } })");
        content.write("Prefabs/Unit", R"({ "name": "Unit", "components": [
            { "type": "EventLog" }, { "type": "Animator", "controller": "Animations/Act" } ] })");
        cw::Content loader(content.root());
        loader.addCheck([&](const cw::Template& t) { cw::checkClipEvents(t, files); });
        return loader.loadTemplate("Prefabs/Unit");
    }
    cw::AnimationFiles files{content.root()};
};

TEST_F(ClipEventCheck, AcceptsADeclaredAnimationEvent) {
    // "Grab" is declared by EventLog, which the prefab lists beside the Animator.
    EXPECT_NE(loadUnitCalling("Grab"), nullptr);
}

TEST_F(ClipEventCheck, RefusesAnUndeclaredEventNamingTheClipTheTimeAndTheEvent) {
    try {
        loadUnitCalling("Grap");
        FAIL() << "a misspelt event must not load";
    } catch (const cw::ContentError& e) {
        const std::string message = e.what();
        for (const char* part : {"Prefabs/Unit", "Animations/Clips/Act", "0.25 s", "\"Grap\""})
            EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
    }
}

}  // namespace
