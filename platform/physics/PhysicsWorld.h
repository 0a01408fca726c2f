#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace cw {

// What a shape is and where it stands, in world units. Angles are degrees, counter-clockwise.
struct ShapeDef {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 halfExtents{0.5f, 0.5f};  // boxes
    float radius = 0.5f;           // circles
    Vec2 centre;
    float angle = 0;
    // Shapes of one group never touch each other (the colliders of one object); 0 is no group.
    std::uintptr_t group = 0;
    int layer = 0;            // which other shapes it may touch (PhysicsWorld::setContactLayers)
    std::uintptr_t user = 0;  // handed back by user()

    // Finite, not negative and large enough to hold an area.
    bool valid() const;
    // The shape's own geometry: a point on the outline is inside.
    bool contains(Vec2 point) const;
};

// A shape's handle. A handle outlives its shape harmlessly: alive() turns false and stays false.
struct ShapeId {
    std::int32_t index = -1;
    std::uint32_t generation = 0;
    friend bool operator==(ShapeId, ShapeId) = default;
};

struct ShapePair {
    ShapeId a, b;
};

// The Box2D world behind the colliders, wrapped "definitions in, ids out" so that no Box2D type
// leaves platform/physics. Every shape is a sensor on a body of its own; nothing is simulated.
//
// Two shapes overlap when they share an area: shapes that only touch along an edge or at a
// corner do not (a board cell and its neighbour), so contacts are decided on each shape shrunk
// by a hair (kContactSlack), with no polygon skin. Point tests use the exact outline.
//
// Box2D calls back from inside step() while its world is locked. Those callbacks only record
// pairs: nothing here (create, update, destroy, step) may be called from one, and no game code
// runs inside one. The pairs are handed out after Box2D's step returns.
class PhysicsWorld {
public:
    static constexpr float kContactSlack = 1e-4f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // An invalid definition gives a handle that is never alive.
    ShapeId create(const ShapeDef& def);
    // Moves the shape; rebuilds it only when its kind or size changed. An invalid definition
    // destroys it.
    void update(ShapeId& id, const ShapeDef& def);
    void destroy(ShapeId id);
    bool alive(ShapeId id) const;
    std::uintptr_t user(ShapeId id) const;

    // Which layers touch which: bit m of entry n set means shapes on layers n and m may touch.
    // Shapes on other layers (outside 0 to 31) touch everything. By default every pair may.
    // Pairs that already overlap keep their contacts as they are.
    void setContactLayers(const std::array<std::uint32_t, 32>& touches);

    // Appends every shape whose outline contains the point.
    void shapesAt(Vec2 point, std::vector<ShapeId>& out) const;
    // Brings contacts up to date with every create, update and destroy since the last step,
    // and returns the pairs that began to overlap, in Box2D's order.
    const std::vector<ShapePair>& step();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cw
