/*
 * Gives each physics test its own world with a physics service, and helpers that create, place and
 * layer an object and add its collider in one call. A collider passed through heard() also gets a
 * component that writes its trigger contacts to one static list, which takeHeard() hands over and
 * empties.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

// Records every trigger contact its object hears: "self<-other".
class TriggerLog : public cw::Component {
public:
    static inline std::vector<std::string> heard;
    static void declare(cw::TypeBuilder<TriggerLog>&) {}
    void onTriggerEnter(cw::Collider& other) override {
        heard.push_back(gameObject().name() + "<-" + other.gameObject().name());
    }
};

// A world with physics and helpers to put colliders on layers.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // The registry outlives a single test, so the component is added by the first test only;
        // the static list and the log are emptied for each.
        if (!cw::Registry::has<TriggerLog>()) cw::Registry::add<TriggerLog>("TriggerLog");
        TriggerLog::heard.clear();
        cw::Log::take();
    }

    cw::GameObject& object(const std::string& name, cw::Vec2 at, int layer) {
        cw::GameObject& o = world.create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o;
    }
    cw::BoxCollider& box(const std::string& name, cw::Vec2 at, cw::Vec2 size, int layer = 9) {
        auto& b = object(name, at, layer).addComponent<cw::BoxCollider>();
        b.size = size;
        return b;
    }
    cw::CircleCollider& circle(const std::string& name, cw::Vec2 at, float radius, int layer = 11) {
        auto& c = object(name, at, layer).addComponent<cw::CircleCollider>();
        c.radius = radius;
        return c;
    }
    // A collider that reports its contacts to the log.
    template <class C>
    C& heard(C& collider) {
        collider.gameObject().template addComponent<TriggerLog>();
        return collider;
    }
    std::vector<std::string> takeHeard() { return std::exchange(TriggerLog::heard, {}); }

    // Declared before physics, which takes it by reference: members are destroyed in reverse, so
    // the world outlives the service.
    cw::World world;
    cw::Physics physics{world};
};
