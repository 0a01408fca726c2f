/*
 * Provides the world, content folder and animation service that the animation tests run in, and a
 * component that records what reaches it. A test writes its content, gets an object from
 * animated(), advances it with frames() and reads the record through takeHeard(). The record is
 * static and so outlives a test, which is why the AnimTest constructor clears it.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/ContentFolder.h"

// Records the animation events it receives and the frame hooks around them, by frame.
class EventLog : public cw::Component {
public:
    // Shared by all EventLog objects. An entry such as "Grab@1" gives the event and the frame but
    // not the object it came from.
    static inline std::vector<std::string> heard;
    static void declare(cw::TypeBuilder<EventLog>& t) {
        t.event("Grab", &EventLog::grab)
            .event("Release", &EventLog::release)
            .event("Stop", &EventLog::stop)
            .event("Mark", &EventLog::mark);
    }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void grab() { note("Grab"); }
    void release() { note("Release"); }
    void stop() { note("Stop"); }
    void mark() { note("Mark"); }
    bool hooks = false;  // record update and late update too

private:
    void note(const std::string& what) {
        if (!hooks && (what == "update" || what == "late")) return;
        heard.push_back(what + "@" + std::to_string(world().time().frameCount));
    }
};

class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        // The registry outlasts a single test, so the type is added by the first one only.
        if (!cw::Registry::has<EventLog>()) cw::Registry::add<EventLog>("EventLog");
        EventLog::heard.clear();
        // Empties the log, so that tests counting lines see their own.
        cw::Log::take();
    }
    // An animated object with an event log; the controller is set before its first step.
    cw::Animator& animated(const std::string& controller, const std::string& name = "Unit") {
        cw::GameObject& o = world.create(name);
        o.addComponent<EventLog>();
        auto& a = o.addComponent<cw::Animator>();
        a.controller = controller;
        return a;
    }
    void frames(int n, float dt = 1.f / 60) {
        // The step stays in the world's time after the call; timeScale is left as the test set it.
        world.time().deltaTime = dt;
        for (int i = 0; i < n; ++i) world.frame();
    }
    // Leaves the list empty, so the next check sees only what came since.
    std::vector<std::string> takeHeard() { return std::exchange(EventLog::heard, {}); }

    // The order of these members matters: animation is built from world and content, and is
    // destroyed before them.
    ContentFolder content;
    cw::World world;
    std::unique_ptr<cw::Animation> animation =
        std::make_unique<cw::Animation>(world, content.root());
};
