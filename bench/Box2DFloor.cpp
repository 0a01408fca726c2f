/*
 * Keeps one Box2D body per shape and addresses it by slot number. Adding, moving or rebuilding a
 * shape wakes its body and lists it as moved; step() finds the new overlaps, puts the listed
 * bodies back to sleep and empties the list. The contact listener counts the overlaps during the
 * step. Slots passed to move() and remove() must hold a shape, since the body pointer is used
 * unchecked.
 */
#include "Box2DFloor.h"

#include <box2d/box2d.h>

#include <vector>

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

}  // namespace

struct Box2DFloor::Impl : b2ContactListener {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;  // by slot; null: free
    std::vector<int> freeSlots;
    // The bodies awake since the last step, each listed once because wake() skips a body that is
    // already awake.
    std::vector<b2Body*> moved;
    int began = 0;

    Impl() {
        world.SetContactListener(this);
        world.SetAutoClearForces(false);  // there are no forces: no pass over every body
    }
    void BeginContact(b2Contact*) override { ++began; }

    void wake(b2Body* body) {
        if (body->IsAwake()) return;
        body->SetAwake(true);
        moved.push_back(body);
    }

    b2Body* make(const cw::ShapeDef& def) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(def.centre.x, def.centre.y);
        bd.angle = def.angle * kRadiansPerDegree;
        // Created asleep so that the wake() below lists it; a body born awake would be skipped
        // there and never put back to sleep.
        bd.awake = false;
        b2Body* body = world.CreateBody(&bd);
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (def.kind == cw::ShapeDef::Kind::Box) {
            box.SetAsBox(def.halfExtents.x, def.halfExtents.y);
            // Removes the skin Box2D gives polygons, so boxes touch at their exact extents.
            box.m_radius = 0;
            fd.shape = &box;
        } else {
            circle.m_radius = def.radius;
            fd.shape = &circle;
        }
        fd.isSensor = true;
        body->CreateFixture(&fd);
        wake(body);
        return body;
    }

    void destroy(b2Body* body) {
        // Must come before DestroyBody, or step() would reach a freed body through the list.
        std::erase(moved, body);
        world.DestroyBody(body);
    }
};

Box2DFloor::Box2DFloor() : impl_(std::make_unique<Impl>()) {}
Box2DFloor::~Box2DFloor() = default;

int Box2DFloor::add(const cw::ShapeDef& def) {
    int slot;
    if (impl_->freeSlots.empty()) {
        slot = static_cast<int>(impl_->bodies.size());
        impl_->bodies.push_back(nullptr);
    } else {
        // The slot freed last is reused first: after remove(1) and remove(0), the next add returns
        // 0, then 1. A recording replayed here must hand out slots the same way.
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    }
    impl_->bodies[static_cast<std::size_t>(slot)] = impl_->make(def);
    return slot;
}

void Box2DFloor::move(int slot, const cw::ShapeDef& def) {
    b2Body*& body = impl_->bodies[static_cast<std::size_t>(slot)];
    const b2Shape* shape = body->GetFixtureList()->GetShape();
    // SetAsBox stores the corner (+x, +y) at index 2, so that vertex equals the half extents.
    // Exact comparison works because the same floats were stored. A change of kind also counts as
    // a new size.
    const bool sameSize =
        def.kind == cw::ShapeDef::Kind::Box
            ? shape->GetType() == b2Shape::e_polygon &&
                  static_cast<const b2PolygonShape*>(shape)->m_vertices[2] ==
                      b2Vec2(def.halfExtents.x, def.halfExtents.y)
            : shape->GetType() == b2Shape::e_circle && shape->m_radius == def.radius;
    if (!sameSize) {
        impl_->destroy(body);
        body = impl_->make(def);
        return;
    }
    body->SetTransform(b2Vec2(def.centre.x, def.centre.y), def.angle * kRadiansPerDegree);
    impl_->wake(body);
}

void Box2DFloor::remove(int slot) {
    b2Body*& body = impl_->bodies[static_cast<std::size_t>(slot)];
    impl_->destroy(body);
    body = nullptr;
    impl_->freeSlots.push_back(slot);
}

int Box2DFloor::step() {
    impl_->began = 0;
    // With a time step of zero Box2D updates the contacts but moves nothing.
    impl_->world.Step(0, 0, 0);
    for (b2Body* body : impl_->moved) body->SetAwake(false);
    impl_->moved.clear();
    return impl_->began;
}

int Box2DFloor::query(cw::Vec2 point) {
    struct Visitor : b2QueryCallback {
        b2Vec2 point;
        int found = 0;
        // The tree offers candidates by bounding box, so TestPoint decides. Returning true
        // continues the search, which counts every shape under the point.
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetShape()->TestPoint(f->GetBody()->GetTransform(), point)) ++found;
            return true;
        }
    } visitor;
    visitor.point.Set(point.x, point.y);
    b2AABB box;
    box.lowerBound = visitor.point;
    box.upperBound = visitor.point;
    impl_->world.QueryAABB(&visitor, box);
    return visitor.found;
}
