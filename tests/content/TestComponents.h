#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

// Components that exist only for the content tests: one of every field kind, with defaults
// that differ from a zeroed value so that "kept the default" is visible.
struct Gauge : cw::Component {
    int count = 3;
    float speed = 1.5f;
    std::string label = "gauge";
    bool armed = false;
    cw::Vec3 offset{0, 0, 4};
    cw::Color tint;
    std::vector<int> steps;
    cw::TemplatePtr spawn;

    static void declare(cw::TypeBuilder<Gauge>& t) {
        t.field("count", &Gauge::count)
            .field("speed", &Gauge::speed)
            .field("label", &Gauge::label)
            .field("armed", &Gauge::armed)
            .field("offset", &Gauge::offset)
            .field("tint", &Gauge::tint)
            .field("steps", &Gauge::steps)
            .field("spawn", &Gauge::spawn);
    }
};

// References to other objects of the same file.
struct Link : cw::Component {
    cw::Ref<cw::GameObject> target;
    cw::Ref<Gauge> gauge;
    std::vector<cw::Ref<cw::GameObject>> chain;

    static void declare(cw::TypeBuilder<Link>& t) {
        t.field("target", &Link::target).field("gauge", &Link::gauge).field("chain", &Link::chain);
    }
};

inline void registerTestComponents() {
    if (!cw::Registry::has<Gauge>()) cw::Registry::add<Gauge>("Gauge");
    if (!cw::Registry::has<Link>()) cw::Registry::add<Link>("Link");
}
