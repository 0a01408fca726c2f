#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

class Collider;
class Physics;

// A collider's size or offset: set while the collider takes part, it reaches the physics at
// once, so the next query sees it.
template <class T>
class ShapeField {
public:
    ShapeField(Collider& owner, T value) : owner_(&owner), value_(value) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField&) = delete;
    ShapeField& operator=(T value);
    operator T() const { return value_; }  // NOLINT: reads as the value it holds

private:
    Collider* owner_;
    T value_;
};

template <class T>
struct FieldCodec<ShapeField<T>> {
    static Setter<ShapeField<T>> parse(const nlohmann::json& v, FieldParser& p) {
        return [inner = FieldCodec<T>::parse(v, p)](ShapeField<T>& field, const InstanceMap& map) {
            T value = field;
            inner(value, map);
            field = value;
        };
    }
};

// A trigger area on its object's layer, centred at `offset` in the object's local space and
// turning and scaling with it. The enabled flag switches it; a switched-off collider, or one on
// an inactive object, takes part in nothing. A collider takes part only if the world had a
// Physics service when it was switched on.
class Collider : public Component {
public:
    ShapeField<Vec2> offset{*this, {}};

    ~Collider() override;
    // The shape's own test, as it stands now: a point on the outline is inside.
    bool overlapsPoint(Vec2 world) const;
    // Where and how large the shape is in the world now.
    ShapeDef describe() const;

    void onEnable() override;
    void onDisable() override;

protected:
    explicit Collider(ShapeDef::Kind kind) : kind_(kind) {}

private:
    // Box size, or the circle's radius twice: what a resize changes.
    Vec2 dimensions() const;
    void shapeEdited();

    friend class Physics;
    template <class>
    friend class ShapeField;
    ShapeDef::Kind kind_;
    Physics* physics_ = nullptr;  // set while registered
    std::size_t entry_ = 0;
};

class BoxCollider : public Collider {
public:
    ShapeField<Vec2> size{*this, {1, 1}};
    BoxCollider() : Collider(ShapeDef::Kind::Box) {}
    static void declare(TypeBuilder<BoxCollider>& t) {
        t.field("size", &BoxCollider::size).field<ShapeField<Vec2>>("offset", &BoxCollider::offset);
    }
};

class CircleCollider : public Collider {
public:
    ShapeField<float> radius{*this, 0.5f};
    CircleCollider() : Collider(ShapeDef::Kind::Circle) {}
    static void declare(TypeBuilder<CircleCollider>& t) {
        t.field("radius", &CircleCollider::radius)
            .field<ShapeField<Vec2>>("offset", &CircleCollider::offset);
    }
};

template <class T>
ShapeField<T>& ShapeField<T>::operator=(T value) {
    value_ = value;
    owner_->shapeEdited();
    return *this;
}

// Not virtual: it runs for every collider whenever a shape was edited.
inline Vec2 Collider::dimensions() const {
    if (kind_ == ShapeDef::Kind::Box) return static_cast<const BoxCollider*>(this)->size;
    const float r = static_cast<const CircleCollider*>(this)->radius;
    return {r * 2, r * 2};
}

// Point queries and trigger contacts over every registered collider. Constructed with its
// world, it offers itself as the world's Physics service and runs in the Physics phase; build
// it after the World and before any collider, and let it go before the World.
//
// Colliders follow their transforms wherever they are moved (by code, a parent, an animation),
// checked before each query and each step by the transforms' change counts: a world where
// nothing moved costs nothing to check, and only colliders that moved are updated in Box2D.
class Physics : public System {
public:
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Layer 2 holds what queries pass over unless the mask names it.
    static constexpr int kIgnoredLayer = 2;
    static constexpr int kDefaultMask = ~(1 << kIgnoredLayer);

    // Which collider a query prefers where several hold the point: those on the first layers,
    // in the order given, then every layer not named, then the last layers, in order. Layers
    // outside 0 to 31 are left out. Until the game gives an order, every layer ranks alike.
    void setQueryOrder(const std::vector<int>& first, const std::vector<int>& last);

    // The first collider overlapping the point on a layer of the mask (bit n: layer n), by the
    // query order; on one rank, the earliest switched on.
    Collider* query(Vec2 point, int mask = kDefaultMask) const;
    // Hears the point of every query as it is made (benchmarks replay what a run asks); an
    // empty function stops it.
    void tapQueries(std::function<void(Vec2)> tap) { queryTap_ = std::move(tap); }
    // Removes the object's colliders and gives it a circle of that radius instead.
    CircleCollider& replaceWithCircle(GameObject& object, float radius);

    // Which contacts matter: a collider on `layer` with one on a layer of `mask`, either way
    // round. Once the game gives its rules, only pairs some rule names are reported (and tested
    // at all); until then every pair is. Give them before the first collider is switched on.
    struct ContactRule {
        int layer;
        int mask;
    };
    void setContactRules(const std::vector<ContactRule>& rules);

    // Trigger contacts: for each pair that began to overlap since the last step, every
    // component of both objects gets onTriggerEnter with the other party's collider, switched
    // off or not. A pair reports again only after it separated, or after one side was switched
    // off and on. Colliders of one object never touch each other.
    void step(World& world) override;

    // Called by colliders as they are switched on and off.
    void add(Collider& collider);
    void remove(Collider& collider);

private:
    friend class Collider;
    struct Entry {
        Collider* collider;
        const Transform* transform;
        ShapeId shape;
        std::uint64_t order;  // when it was switched on, for ties in queries
        // Offset and dimensions, compared bit for bit: a value that did not change is equal
        // even when it is not a number.
        std::uint32_t shapeBits[4];
        std::vector<std::uint32_t> versions;  // of its transform and each parent, nearest first
        bool usable = true;                   // its size and place make a shape
    };

    bool moved(const Entry& e) const;
    bool reshaped(const Entry& e) const;
    void remember(Entry& e) const;
    void placeShape(Entry& e) const;
    void sync() const;
    void deliver(ShapeId from, ShapeId to);

    const std::uint64_t& worldChanges_;
    mutable std::uint64_t changesSeen_;
    mutable bool shapesEdited_ = false;
    mutable PhysicsWorld shapes_;
    mutable std::vector<Entry> entries_;
    mutable std::vector<ShapeId> hits_;
    std::array<int, 32> rank_{};  // by layer: lower wins
    std::function<void(Vec2)> queryTap_;
    std::uint64_t nextOrder_ = 0;
};

void registerPhysicsComponents();

}  // namespace cw
