/*
 * Keeps a shape for each enabled collider and uses the shapes to find the collider under a point
 * and to report contacts. Colliders join through add() and leave through remove() as they are
 * switched on and off. Before a query or a step, sync() brings the shapes back in line with moved
 * transforms and edited sizes, and change counters let it return at once when there is nothing to
 * do. Contacts found in a step go to the trigger hooks of both objects.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cw {

namespace {

// A layer outside 0 to 31 is on no mask, and the range test also keeps the shift defined. A mask
// of 5 (binary 101) takes layers 0 and 2.
bool onMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}

// Undoes the cast in describe(), which stores the collider's address as the shape's user value.
Collider* colliderOf(const PhysicsWorld& shapes, ShapeId id) {
    return reinterpret_cast<Collider*>(shapes.user(id));
}

}  // namespace

// --- Collider --------------------------------------------------------------------------------

Collider::~Collider() {
    if (physics_) physics_->remove(*this);
}

// Works from the transform as it is now and not from the stored shape, so it needs neither sync()
// nor a Physics service.
bool Collider::overlapsPoint(Vec2 world) const {
    return isActiveAndEnabled() && describe().contains(world);
}

ShapeDef Collider::describe() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec2 d = dimensions();
    ShapeDef def;
    def.kind = kind_;
    def.centre = t.transformPoint(Vec3(offset)).xy();
    def.angle = t.rotation();
    // Mirroring by a negative scale must not give a negative size, and a circle stays round under
    // uneven scale by taking the larger factor. Dimensions of 2 by 2 at scale (1, -3) give half
    // extents 1 and 3, and radius 3.
    def.halfExtents = {std::fabs(d.x * scale.x) / 2, std::fabs(d.y * scale.y) / 2};
    def.radius = d.x / 2 * std::max(std::fabs(scale.x), std::fabs(scale.y));
    def.group = reinterpret_cast<std::uintptr_t>(&gameObject());
    def.layer = gameObject().layer();
    def.user = reinterpret_cast<std::uintptr_t>(this);
    return def;
}

// Only raises a flag; the next sync() finds the edited shapes by comparing them with their
// snapshots.
void Collider::shapeEdited() {
    if (physics_) physics_->shapesEdited_ = true;
}

void Collider::onEnable() {
    if (Physics* physics = world().find<Physics>()) physics->add(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->remove(*this);
}

// --- Physics ---------------------------------------------------------------------------------

Physics::Physics(World& world)
    : worldChanges_(world.transformChanges()), changesSeen_(world.transformChanges()) {
    registerPhysicsComponents();  // replaceWithCircle adds components by class
    world.provide<Physics>(*this);
    world.addSystem(Phase::Physics, *this);
}

Physics::~Physics() {
    // Colliders may outlive the service. With the pointer cleared, their disable hook and
    // destructor no longer call into it.
    for (Entry& e : entries_) e.collider->physics_ = nullptr;
}

namespace {

// Comparing bits makes a NaN equal to itself, so a broken size is not taken for a fresh change at
// each comparison.
std::uint32_t bitsOf(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Any bit that differs between the values and their snapshot.
std::uint32_t difference(Vec2 a, Vec2 b, const std::uint32_t* bits) {
    return (bitsOf(a.x) ^ bits[0]) | (bitsOf(a.y) ^ bits[1]) | (bitsOf(b.x) ^ bits[2]) |
           (bitsOf(b.y) ^ bits[3]);
}

}  // namespace

void Physics::add(Collider& collider) {
    if (collider.physics_) return;
    const Transform& t = collider.transform();
    // A collider switched off and on again gets a new order number and so counts as the youngest
    // in query().
    Entry e{&collider, &t, {}, nextOrder_++, {}, {}};
    placeShape(e);
    remember(e);
    collider.physics_ = this;
    collider.entry_ = entries_.size();
    entries_.push_back(std::move(e));
}

void Physics::remove(Collider& collider) {
    if (collider.physics_ != this) return;
    const std::size_t at = collider.entry_;
    shapes_.destroy(entries_[at].shape);
    // The last entry fills the gap, which keeps removal cheap but shuffles entries_. Its collider
    // must learn the new index, and age has to be read from order, not from position.
    if (at + 1 != entries_.size()) {
        entries_[at] = std::move(entries_.back());
        entries_[at].collider->entry_ = at;
    }
    entries_.pop_back();
    collider.physics_ = nullptr;
}

// A new parent counts as a change of the child, so while the counts match, so does the chain.
inline bool Physics::moved(const Entry& e) const {
    const Transform* t = e.transform;
    // The snapshot runs from the transform up to its root. A differing count returns before the
    // next parent is read, so the walk does not run off a chain that has become shorter.
    for (std::uint32_t version : e.versions) {
        if (t->version() != version) return true;
        t = t->parent();
    }
    return false;
}

inline bool Physics::reshaped(const Entry& e) const {
    const Collider& c = *e.collider;
    return difference(c.offset, c.dimensions(), e.shapeBits) != 0;
}

// Call it right after placeShape(), so that the snapshot matches what was placed.
void Physics::remember(Entry& e) const {
    const Collider& c = *e.collider;
    const Vec2 d = c.dimensions(), o = c.offset;
    const std::uint32_t bits[4] = {bitsOf(o.x), bitsOf(o.y), bitsOf(d.x), bitsOf(d.y)};
    std::copy(bits, bits + 4, e.shapeBits);
    e.versions.clear();
    for (const Transform* t = e.transform; t; t = t->parent()) e.versions.push_back(t->version());
}

void Physics::placeShape(Entry& e) const {
    const ShapeDef def = e.collider->describe();
    shapes_.update(e.shape, def);
    // The old state is compared with the new one so that the message comes once, when a usable
    // shape turns unusable, and not at each later update.
    const bool wasUsable = std::exchange(e.usable, shapes_.alive(e.shape));
    if (wasUsable && !e.usable)
        Log::write(e.collider->type().name + " on " + e.collider->gameObject().name() +
                   " has no usable size or position; it takes part in nothing until fixed");
}

void Physics::sync() const {
    // The world's count grows with any transform, so a match means that no collider has moved. A
    // mismatch may come from an unrelated object, hence the check of each entry below.
    if (changesSeen_ == worldChanges_ && !shapesEdited_) return;
    for (Entry& e : entries_)
        if (moved(e) || (shapesEdited_ && reshaped(e))) {
            placeShape(e);
            remember(e);
        }
    changesSeen_ = worldChanges_;
    shapesEdited_ = false;
}

// Lower ranks win in query(). With first {4, 2} and last {7}, layer 4 gets 0, layer 2 gets 1,
// unnamed layers get 2 and layer 7 gets 3. A layer in both lists keeps its place in last.
void Physics::setQueryOrder(const std::vector<int>& first, const std::vector<int>& last) {
    const int unnamed = static_cast<int>(first.size());
    rank_.fill(unnamed);
    auto place = [&](const std::vector<int>& layers, int from) {
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i] >= 0 && layers[i] < static_cast<int>(rank_.size()))
                rank_[static_cast<std::size_t>(layers[i])] = from + static_cast<int>(i);
    };
    place(first, 0);
    place(last, unnamed + 1);
}

void Physics::setContactRules(const std::vector<ContactRule>& rules) {
    std::array<std::uint32_t, 32> touches{};
    for (const ContactRule& rule : rules) {
        if (rule.layer < 0 || rule.layer >= 32) continue;
        const auto mask = static_cast<std::uint32_t>(rule.mask);
        // Rules add up and work both ways: layer 1 with mask 4 sets bit 2 for layer 1 and bit 1
        // for layer 2.
        touches[static_cast<std::size_t>(rule.layer)] |= mask;
        for (std::size_t other = 0; other < touches.size(); ++other)
            if ((mask >> other) & 1u) touches[other] |= 1u << rule.layer;
    }
    shapes_.setContactLayers(touches);
}

Collider* Physics::query(Vec2 point, int mask) const {
    if (queryTap_) queryTap_(point);
    sync();
    hits_.clear();
    shapes_.shapesAt(point, hits_);
    Collider* best = nullptr;
    int bestRank = 0;
    std::uint64_t bestOrder = 0;
    for (ShapeId id : hits_) {
        Collider* c = colliderOf(shapes_, id);
        const int layer = c->gameObject().layer();
        if (!onMask(layer, mask)) continue;
        const int rank = rank_[static_cast<std::size_t>(layer)];
        const std::uint64_t order = entries_[c->entry_].order;
        // Equal ranks go to the collider added earlier, so the answer does not depend on the order
        // of hits_.
        if (!best || rank < bestRank || (rank == bestRank && order < bestOrder)) {
            best = c;
            bestRank = rank;
            bestOrder = order;
        }
    }
    return best;
}

CircleCollider& Physics::replaceWithCircle(GameObject& object, float radius) {
    for (Collider* c : object.getComponents<Collider>()) object.removeComponent(*c);
    auto& circle = object.addComponent<CircleCollider>();
    circle.radius = radius;
    return circle;
}

void Physics::step(World& /*world*/) {
    // Contacts must be judged at this frame's positions, so the shapes are updated first.
    sync();
    for (const ShapePair& pair : shapes_.step()) {
        deliver(pair.a, pair.b);
        deliver(pair.b, pair.a);
    }
}

void Physics::deliver(ShapeId to, ShapeId other) {
    // An earlier hook may have switched either party off.
    if (!shapes_.alive(to) || !shapes_.alive(other)) return;
    Collider& self = *colliderOf(shapes_, to);
    Collider& party = *colliderOf(shapes_, other);
    // The contact reaches all components of the object whose type has a trigger hook, not just the
    // collider that was touched.
    for (Component* c : self.gameObject().getComponents<Component>())
        if (c->type().hasTrigger) c->onTriggerEnter(party);
}

void registerPhysicsComponents() {
    // Each Physics constructor calls this, so later calls must not register the classes again.
    if (Registry::has<BoxCollider>()) return;
    Registry::add<BoxCollider>("BoxCollider");
    Registry::add<CircleCollider>("CircleCollider");
}

}  // namespace cw
