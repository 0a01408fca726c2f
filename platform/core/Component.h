#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace cw {

class Collider;
class ComponentType;
class GameObject;
class Transform;
class World;

// The one base of every component. A switched-off component (enabled false) gets no frame
// hooks and, by the discipline of its own onEnable/onDisable, no bus events; named messages
// still reach it. Hooks run in the frame order documented in World.h.
class Component : public Tracked {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, not removed.
    bool isActiveAndEnabled() const;
    // Removed from its object; freed at the end of the frame.
    bool removed() const { return removed_; }

    // Starts a routine at once; it runs until its first wait, and is dropped when the
    // object goes inactive or is destroyed.
    void startRoutine(Routine routine);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool hookedOn_ = false;  // onEnable ran without its onDisable yet
    bool removed_ = false;
};

}  // namespace cw
