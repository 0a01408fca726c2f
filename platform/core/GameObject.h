#pragma once
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Message.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class World;

// Position, rotation and scale, local to the parent. Rotation is degrees about the axis out
// of the screen, counter-clockwise positive, read in [0, 360). Scale applies before rotation.
//
// A transform counts its changes (a value set that differs bit for bit, a new parent), and so
// does its world for all of them, so that whoever follows transforms (the physics) can tell
// cheaply whether anything moved.
class Transform {
public:
    Transform(GameObject& owner, std::uint64_t& worldChanges)
        : owner_(owner), worldChanges_(worldChanges) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (!sameBits(p, localPosition_)) localPosition_ = p, changed();
    }
    float localRotation() const { return readRotation_; }
    void setLocalRotation(float degrees) {
        if (std::bit_cast<std::uint32_t>(degrees) == std::bit_cast<std::uint32_t>(localRotation_))
            return;
        // Kept as given, for the arithmetic; read back in [0, 360).
        localRotation_ = degrees;
        readRotation_ = normalizeAngle(degrees);
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (!sameBits(s, localScale_)) localScale_ = s, changed();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;

    // The world point of a point given in this transform's local space.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless keepWorld is false.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a path of names separated by '/', or null.
    Transform* find(std::string_view path) const;

    GameObject& gameObject() const { return owner_; }

    // Grows with every change of this transform's own values or parent.
    std::uint32_t version() const { return version_; }
    // Counts as a change: what follows the object looks at it again.
    void changed() {
        ++version_;
        ++worldChanges_;
    }

private:
    static bool sameBits(Vec3 a, Vec3 b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    }

    GameObject& owner_;
    std::uint64_t& worldChanges_;
    std::uint32_t version_ = 0;
    Vec3 localPosition_;
    float localRotation_ = 0;
    float readRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// A scene object: name, tag, layer, active flag, transform and components.
// An inactive object is found by no search and receives no messages.
class GameObject : public Tracked {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    // A new name or tag counts as a change of what the scene holds (World::structureChanges).
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    int layer() const { return layer_; }
    // The physics files a collider under its object's layer: a new one counts as a change.
    void setLayer(int layer) {
        if (layer != layer_) layer_ = layer, transform_.changed();
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Added components wake at once when the object is active (awake, then onEnable).
    template <class T>
    T& addComponent() {
        return static_cast<T&>(addComponent(Registry::of<T>()));
    }
    Component& addComponent(const ComponentType& type);
    // Switches the component off and drops it from every lookup at once; it is freed at the
    // end of the frame.
    void removeComponent(Component& component);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method of that name on every component that has one, at once. No receiver,
    // or an inactive object: no effect.
    void sendMessage(std::string_view message, const MessageArg& arg = {});
    // Marks the object (and its children) for destruction at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }
    bool dontDestroyOnLoad() const { return persistent_; }
    void setDontDestroyOnLoad() { persistent_ = true; }

    // The components' hooks, in order, as the object's active state changes.
    void runEnableHooks();
    void runDisableHooks();

private:
    friend class World;
    friend class Transform;
    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // Brings activeInHierarchy_ of the object and its descendants up to date.
    void refreshActive();

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date: it is asked every frame of everything
    bool destroyPending_ = false;
    bool tornDown_ = false;  // its disable and destroy hooks have run
    bool persistent_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : transform_.children())
        if (auto* t = child->gameObject().getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class C>
C* componentOf(GameObject* object) {
    return object ? object->getComponent<C>() : nullptr;
}

}  // namespace cw
