#pragma once
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace apptest {

// The world point under the pointer, through the camera showing the screen.
inline cw::Vec2 pointerInWorld(cw::World& world) {
    const cw::Camera* showing = nullptr;
    for (const cw::Camera* c : world.findAll<cw::Camera>())
        if (c->enabled()) showing = c;
    return showing->screenToWorld(world.get<cw::Input>().pointer.position, world.device());
}

inline bool near(cw::Vec2 a, cw::Vec2 b, float radius) {
    return (a - b).lengthSquared() <= radius * radius;
}

// A button: a press within `radius` of it is logged and counted in the store under
// "Pad.<name>", so that the count outlives the run.
class Pad : public cw::Component {
public:
    float radius = 0.5f;
    static void declare(cw::TypeBuilder<Pad>& t) { t.field("radius", &Pad::radius); }
    void update() override {
        const cw::Pointer& p = world().get<cw::Input>().pointer;
        if (p.pressed && near(pointerInWorld(world()), transform().position().xy(), radius)) {
            cw::Store& store = world().get<cw::Store>();
            const std::string key = "Pad." + gameObject().name();
            store.setInt(key, store.getInt(key) + 1);
            cw::Log::write(gameObject().name() + " pressed");
        }
    }
};

// Picked up by a press on it, carried while the pointer is held, put down on release.
class Follower : public cw::Component {
public:
    static void declare(cw::TypeBuilder<Follower>&) {}
    void update() override {
        const cw::Pointer& p = world().get<cw::Input>().pointer;
        const cw::Vec2 at = pointerInWorld(world());
        if (p.pressed && near(at, transform().position().xy(), 0.5f)) carried_ = true;
        if (carried_ && p.held) transform().setPosition(at);
        if (carried_ && p.released) {
            carried_ = false;
            cw::Log::write("put down");
        }
    }

private:
    bool carried_ = false;
};

// Writes down what the run looks like from inside: frames run, screen size, a random number,
// and each key as the frame saw it.
class Probe : public cw::Component {
public:
    static void declare(cw::TypeBuilder<Probe>&) {}
    void start() override {
        cw::Store& store = world().get<cw::Store>();
        const cw::Device& d = world().device();
        store.setString("screen",
                        std::to_string(d.screenWidth) + "x" + std::to_string(d.screenHeight));
        store.setInt("random", world().random().between(1, 1000000000));
    }
    void update() override {
        world().get<cw::Store>().setInt("frames", static_cast<int>(world().time().frameCount));
        for (const cw::Key& k : world().get<cw::Input>().keys)
            cw::Log::write(std::string("key ") + (k.ctrl ? "ctrl+" : "") +
                           (k.shift ? "shift+" : "") + (k.alt ? "alt+" : "") + k.name);
    }
};

inline void registerFixtureComponents() {
    if (cw::Registry::has<Pad>()) return;
    cw::Registry::add<Pad>("Pad");
    cw::Registry::add<Follower>("Follower");
    cw::Registry::add<Probe>("Probe");
}

}  // namespace apptest
