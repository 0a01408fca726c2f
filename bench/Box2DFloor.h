#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

// Box2D alone doing the work the game asks of its physics: the floor that the game's own
// figures are measured against. Every shape is a sensor on a body of its own, asleep unless it
// moved since the last step (Box2D skips pairs of sleepers), one Step a frame with the default
// contact filter, and a point query is QueryAABB plus each shape's exact test.
class Box2DFloor {
public:
    Box2DFloor();
    ~Box2DFloor();
    Box2DFloor(const Box2DFloor&) = delete;
    Box2DFloor& operator=(const Box2DFloor&) = delete;

    // The shape's slot, for moves and removal. Slots of removed shapes are reused.
    int add(const cw::ShapeDef& def);
    // A new place; a new size rebuilds the shape.
    void move(int slot, const cw::ShapeDef& def);
    void remove(int slot);
    // One step; the number of pairs that began to overlap.
    int step();
    // How many shapes hold the point.
    int query(cw::Vec2 point);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
