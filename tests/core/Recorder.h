#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace cwtest {

// One list of everything the recorders and fake systems saw, in order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline std::vector<std::string> takeJournal() {
    std::vector<std::string> out;
    out.swap(journal());
    return out;
}

// Writes "<object>:<hook>" for every hook it gets; a test can hang an action after any hook
// but awake and onEnable (those run inside addComponent, before the test can reach it).
class Recorder : public cw::Component {
public:
    std::map<std::string, std::function<void()>> then;
    int routineFrames = 0;  // start() starts a routine that waits this many frames, one by one

    static void declare(cw::TypeBuilder<Recorder>&) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override {
        note("start");
        if (routineFrames > 0) startRoutine(waitFrames(routineFrames));
    }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& hook) {
        journal().push_back(gameObject().name() + ":" + hook);
        // A copy, so that an action may drop itself.
        if (auto it = then.find(hook); it != then.end()) std::function<void()>(it->second)();
    }
    cw::Routine waitFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await cw::nextFrame();
            note("routine");
        }
    }
};

// Marks where a phase of the frame runs.
class PhaseMark : public cw::System {
public:
    explicit PhaseMark(std::string name) : name_(std::move(name)) {}
    void step(cw::World&) override { journal().push_back(name_); }

private:
    std::string name_;
};

inline void registerRecorder() {
    if (!cw::Registry::has<Recorder>()) cw::Registry::add<Recorder>("Recorder");
}

// A world whose four system phases write their names into the journal.
class RecordedWorld {
public:
    RecordedWorld() {
        registerRecorder();
        takeJournal();
        world.addSystem(cw::Phase::Physics, physics);
        world.addSystem(cw::Phase::Animation, animation);
        world.addSystem(cw::Phase::Render, render);
        world.addSystem(cw::Phase::EndFrame, endFrame);
    }
    Recorder& spawn(const std::string& name, cw::GameObject* parent = nullptr) {
        return world.create(name, parent).addComponent<Recorder>();
    }

    PhaseMark physics{"Physics"}, animation{"Animation"}, render{"Render"}, endFrame{"EndFrame"};
    cw::World world;  // after the marks: it tears down first, while they still exist
};

// A template of one object (with children by parent index) carrying recorders.
inline cw::TemplateNode recorderNode(const std::string& name, int parent = -1, bool active = true) {
    registerRecorder();
    cw::TemplateNode node;
    node.name = name;
    node.parent = parent;
    node.active = active;
    node.components.push_back({&cw::Registry::of<Recorder>(), true, {}});
    return node;
}

}  // namespace cwtest
