#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace cw {

namespace {

// Smaller than this a shape holds no area worth testing; larger, it is a mistake in the data.
constexpr float kMinExtent = 1e-3f;
constexpr float kMaxExtent = 1e6f;
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

bool inRange(float v) {
    return std::isfinite(v) && v >= kMinExtent && v <= kMaxExtent;
}

b2Transform poseOf(const ShapeDef& def) {
    return b2Transform(b2Vec2(def.centre.x, def.centre.y), b2Rot(def.angle * kRadiansPerDegree));
}

// The outline about the shape's own centre, grown (or shrunk, for a negative margin) evenly.
// No skin: Box2D's polygon radius would make boxes side by side overlap.
void outline(const ShapeDef& def, float margin, b2PolygonShape& box, b2CircleShape& circle) {
    if (def.kind == ShapeDef::Kind::Box) {
        box.SetAsBox(def.halfExtents.x + margin, def.halfExtents.y + margin);
        box.m_radius = 0;
    } else {
        circle.m_p.SetZero();
        circle.m_radius = def.radius + margin;
    }
}

}  // namespace

bool ShapeDef::valid() const {
    const bool size =
        kind == Kind::Box ? inRange(halfExtents.x) && inRange(halfExtents.y) : inRange(radius);
    return size && std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(angle) &&
           std::fabs(centre.x) <= kMaxExtent && std::fabs(centre.y) <= kMaxExtent;
}

bool ShapeDef::contains(Vec2 point) const {
    if (!valid()) return false;
    b2PolygonShape box;
    b2CircleShape circle;
    outline(*this, 0, box, circle);
    const b2Shape& shape = kind == Kind::Box ? static_cast<const b2Shape&>(box) : circle;
    return shape.TestPoint(poseOf(*this), b2Vec2(point.x, point.y));
}

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    struct Slot {
        b2Body* body = nullptr;  // null: free
        ShapeDef def;
        b2PolygonShape exactBox;  // the true outline, for point tests
        b2CircleShape exactCircle;
        std::uint32_t generation = 0;
        const b2Shape& exact() const {
            return def.kind == ShapeDef::Kind::Box ? static_cast<const b2Shape&>(exactBox)
                                                   : exactCircle;
        }
    };

    b2World world{b2Vec2(0, 0)};
    std::vector<Slot> slots;
    std::vector<std::int32_t> freeSlots;
    std::vector<b2Body*> moved;  // awake until the next step, so Box2D updates their contacts
    std::vector<ShapePair> began;
    std::array<std::uint32_t, 32> touches = everyPair();

    static std::array<std::uint32_t, 32> everyPair() {
        std::array<std::uint32_t, 32> all;
        all.fill(~0u);
        return all;
    }

    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAutoClearForces(false);  // no forces, so no pass over every body to clear them
    }

    // Called inside Box2D's step: record only.
    void BeginContact(b2Contact* contact) override {
        began.push_back({idOf(contact->GetFixtureA()), idOf(contact->GetFixtureB())});
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const ShapeDef &da = slotOf(a).def, &db = slotOf(b).def;
        if (da.group != 0 && da.group == db.group) return false;
        return !onLayer(da.layer) || !onLayer(db.layer) ||
               ((touches[static_cast<std::size_t>(da.layer)] >> db.layer) & 1u) != 0;
    }
    static bool onLayer(int layer) { return layer >= 0 && layer < 32; }

    Slot& slotOf(b2Fixture* f) { return slots[f->GetUserData().pointer]; }
    ShapeId idOf(b2Fixture* f) {
        const auto index = static_cast<std::int32_t>(f->GetUserData().pointer);
        return {index, slots[static_cast<std::size_t>(index)].generation};
    }

    Slot* find(ShapeId id) {
        if (id.index < 0 || static_cast<std::size_t>(id.index) >= slots.size()) return nullptr;
        Slot& s = slots[static_cast<std::size_t>(id.index)];
        return s.body && s.generation == id.generation ? &s : nullptr;
    }

    void wake(b2Body* body) {
        if (body->IsAwake()) return;  // already listed
        body->SetAwake(true);
        moved.push_back(body);
    }

    void attachFixture(Slot& slot, std::int32_t index) {
        b2PolygonShape box;
        b2CircleShape circle;
        outline(slot.def, -kContactSlack, box, circle);
        outline(slot.def, 0, slot.exactBox, slot.exactCircle);
        b2FixtureDef fd;
        fd.shape =
            slot.def.kind == ShapeDef::Kind::Box ? static_cast<const b2Shape*>(&box) : &circle;
        fd.isSensor = true;
        fd.userData.pointer = static_cast<std::uintptr_t>(index);
        slot.body->CreateFixture(&fd);
    }

    // In place, so that the shape keeps its contacts: a pair that still overlaps after a
    // resize is not a new contact. Sensors carry no mass, so nothing else depends on the size.
    void reshape(Slot& slot) {
        b2Shape* shape = slot.body->GetFixtureList()->GetShape();
        b2PolygonShape box;
        b2CircleShape circle;
        outline(slot.def, -kContactSlack, box, circle);
        if (slot.def.kind == ShapeDef::Kind::Box)
            *static_cast<b2PolygonShape*>(shape) = box;
        else
            *static_cast<b2CircleShape*>(shape) = circle;
        outline(slot.def, 0, slot.exactBox, slot.exactCircle);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ShapeId PhysicsWorld::create(const ShapeDef& def) {
    if (!def.valid()) return {};
    std::int32_t index;
    if (impl_->freeSlots.empty()) {
        index = static_cast<std::int32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
    } else {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    }
    Impl::Slot& slot = impl_->slots[static_cast<std::size_t>(index)];
    slot.def = def;
    // Box2D makes contacts only where a body is dynamic. Nothing is simulated (the step has no
    // duration), so dynamic bodies stand exactly where they are put.
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(def.centre.x, def.centre.y);
    bd.angle = def.angle * kRadiansPerDegree;
    bd.gravityScale = 0;
    bd.awake = false;
    slot.body = impl_->world.CreateBody(&bd);
    impl_->attachFixture(slot, index);
    impl_->wake(slot.body);
    return {index, slot.generation};
}

void PhysicsWorld::update(ShapeId& id, const ShapeDef& def) {
    Impl::Slot* slot = impl_->find(id);
    if (!def.valid() || !slot || slot->def.kind != def.kind) {
        destroy(id);
        id = create(def);
        return;
    }
    const bool resized = slot->def.halfExtents != def.halfExtents || slot->def.radius != def.radius;
    const bool relayered = slot->def.layer != def.layer;
    slot->def = def;
    if (resized) impl_->reshape(*slot);
    if (relayered) slot->body->GetFixtureList()->Refilter();
    slot->body->SetTransform(b2Vec2(def.centre.x, def.centre.y), def.angle * kRadiansPerDegree);
    impl_->wake(slot->body);
}

void PhysicsWorld::destroy(ShapeId id) {
    Impl::Slot* slot = impl_->find(id);
    if (!slot) return;
    std::erase(impl_->moved, slot->body);
    impl_->world.DestroyBody(slot->body);
    slot->body = nullptr;
    ++slot->generation;
    impl_->freeSlots.push_back(id.index);
}

bool PhysicsWorld::alive(ShapeId id) const {
    return impl_->find(id) != nullptr;
}

std::uintptr_t PhysicsWorld::user(ShapeId id) const {
    const Impl::Slot* slot = impl_->find(id);
    return slot ? slot->def.user : 0;
}

void PhysicsWorld::setContactLayers(const std::array<std::uint32_t, 32>& touches) {
    impl_->touches = touches;
}

void PhysicsWorld::shapesAt(Vec2 point, std::vector<ShapeId>& out) const {
    struct Visitor : b2QueryCallback {
        Impl* impl;
        b2Vec2 point;
        std::vector<ShapeId>* out;
        bool ReportFixture(b2Fixture* f) override {
            const Impl::Slot& slot = impl->slotOf(f);
            if (slot.exact().TestPoint(slot.body->GetTransform(), point))
                out->push_back(impl->idOf(f));
            return true;
        }
    } visitor;
    visitor.impl = impl_.get();
    visitor.point.Set(point.x, point.y);
    visitor.out = &out;
    // Box2D's boxes around the shapes are fattened well past the slack, so every exact outline
    // that holds the point is visited.
    b2AABB box;
    box.lowerBound = visitor.point;
    box.upperBound = visitor.point;
    impl_->world.QueryAABB(&visitor, box);
}

const std::vector<ShapePair>& PhysicsWorld::step() {
    impl_->began.clear();
    impl_->world.Step(0, 0, 0);
    // Shapes that did not move keep their contacts as they are; Box2D skips pairs of sleepers.
    for (b2Body* body : impl_->moved) body->SetAwake(false);
    impl_->moved.clear();
    return impl_->began;
}

}  // namespace cw
