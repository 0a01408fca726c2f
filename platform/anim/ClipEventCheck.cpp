/*
 * Matches the events in animation clips against the components that must answer them, on template
 * data and before an instance is needed. For each Animator on a node, its stored fields are
 * applied to a probe to learn the controller path, the controller is fetched through the files
 * object, and the clips of its states are compared with the node's own components. The first event
 * without a match ends the whole check by exception.
 */
#include "platform/anim/ClipEventCheck.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/ContentError.h"
#include "platform/core/Type.h"

namespace cw {

namespace {

// Applying fields calls for an instance map, but no objects were made from the template, so any
// node asked for is null.
class NoInstances : public InstanceMap {
public:
    GameObject* node(int) const override { return nullptr; }
};

// The controller a template's Animator is given: its field values applied to a probe.
std::string controllerOf(const TemplateComponent& animator) {
    Animator probe;
    const NoInstances none;
    for (const FieldApplier& field : animator.fields) field(probe, none);
    return probe.controller;
}

bool isAnimationEvent(const TemplateNode& node, std::string_view name) {
    for (const TemplateComponent& c : node.components)
        for (const MessageInfo& m : c.type->messages)
            if (m.animationEvent && m.name == name) return true;
    return false;
}

std::string seconds(float time) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(time));
    return text;
}

void checkNode(const Template& loaded, const TemplateNode& node, const Controller& machine) {
    for (const Controller::State& state : machine.states) {
        if (!state.clip) continue;
        // The search covers this node alone: a component on a parent or child that declares the
        // event does not count.
        for (const ClipEvent& e : state.clip->events)
            if (!isAnimationEvent(node, e.name))
                throw ContentError(loaded.path + ": object \"" + node.name + "\": clip " +
                                   state.clip->path + " calls \"" + e.name + "\" at " +
                                   seconds(e.time) + ", which no component of it declares");
    }
}

}  // namespace

void checkClipEvents(const Template& loaded, AnimationFiles& files) {
    if (!Registry::has<Animator>()) return;
    const ComponentType* animator = &Registry::of<Animator>();
    for (const TemplateNode& node : loaded.nodes)
        for (const TemplateComponent& c : node.components) {
            if (c.type != animator) continue;
            const std::string path = controllerOf(c);
            if (path.empty()) continue;
            std::shared_ptr<const Controller> machine;
            try {
                machine = files.controller(path);
            } catch (const ContentError&) {
                // One unreadable controller must not stop the check of the other Animators.
                continue;
            }
            checkNode(loaded, node, *machine);
        }
}

}  // namespace cw
