/*
 * Keeps an object's place in the transform tree, its active state and the life of its components
 * in step. Transform stores local values and works out world ones by walking the parent links.
 * refreshActive pushes the active state down the tree into cached flags; setActive updates those
 * flags first and runs component hooks after. Removal and destruction set marks and free nothing
 * here, so pointers held by a running loop stay good within the frame.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cw {

// --- Transform -------------------------------------------------------------------------------

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = local;
    // Each level scales, then turns, then shifts, up to the root. With scale 2, rotation 90 and
    // position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    for (const Transform* t = this; t; t = t->parent_) {
        const Vec2 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y};
        const Vec2 turned = rotate(scaled, t->localRotation_);
        p = Vec3{turned.x + t->localPosition_.x, turned.y + t->localPosition_.y,
                 p.z * t->localScale_.z + t->localPosition_.z};
    }
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint from the root down: the ancestors first, then this level's shift, turn
    // and scale in reverse order.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec2 local =
        rotate(Vec2{p.x - localPosition_.x, p.y - localPosition_.y}, -localRotation_);
    // A zero scale flattens its axis, so the original coordinate is lost and 0 is returned for it.
    auto div = [](float v, float s) { return s != 0 ? v / s : 0.f; };
    return {div(local.x, localScale_.x), div(local.y, localScale_.y),
            div(p.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    float r = localRotation_;
    // Sums the angles as they were set and wraps once at the end: 300 under a parent at 90 gives
    // 390, read as 30.
    for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
    return normalizeAngle(r);
}

void Transform::setRotation(float worldDegrees) {
    setLocalRotation(parent_ ? normalizeAngle(worldDegrees - parent_->rotation()) : worldDegrees);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A cycle would make the walks up parent_ endless. Starting at the new parent itself also
    // rules out parenting to oneself.
    for (const Transform* t = parent; t; t = t->parent_)
        if (t == this) return;  // never under one's own descendant
    // Read before the links change, since all three are worked out through the old parent.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    changed();
    owner_.refreshActive();
    if (!keepWorld) return;
    setPosition(worldPos);
    setRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent of scale 2 gives local 3. Under a zero parent scale the world
    // value is kept as the local one.
    auto div = [](float v, float s) { return s != 0 ? v / s : v; };
    setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        // "Holder/Grabber" takes "Holder" first and leaves "Grabber" for the next round. An empty
        // path gives this transform, and a trailing slash changes nothing.
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : at->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// --- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this, world.transformChanges()) {}

GameObject::~GameObject() {
    // Unlinks both ways, so neither parent nor children keep a pointer to this object; the
    // children become roots. The loop runs over a copy because setParent erases from children_.
    // The World must still be alive, as its change counter is written.
    transform_.setParent(nullptr, false);
    for (auto* child : std::vector<Transform*>(transform_.children()))
        child->setParent(nullptr, false);
}

void GameObject::refreshActive() {
    const Transform* up = transform_.parent();
    // Reads the parent's cached flag, so a parent must be updated before its children; the
    // recursion below keeps that order.
    const bool active = activeSelf_ && (!up || up->gameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // so are its descendants
    activeInHierarchy_ = active;
    world_.noteStructureChange();
    for (Transform* child : transform_.children()) child->gameObject().refreshActive();
}

namespace {

// The object and its descendants, parents first.
void collect(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (auto* child : root.transform().children()) collect(child->gameObject(), out);
}

}  // namespace

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    refreshActive();
    const bool now = activeInHierarchy();
    // Under an inactive parent only activeSelf_ changes, and no hook is due.
    if (was == now) return;
    // Listed before any hook runs, because a hook may reparent objects and change the children
    // lists being walked.
    std::vector<GameObject*> subtree;
    collect(*this, subtree);
    for (auto* o : subtree) {
        if (!o->activeInHierarchy() && now) continue;  // an inactive child stays asleep
        if (now) {
            o->runEnableHooks();
        } else {
            o->runDisableHooks();
            world_.dropRoutines(*o);
        }
    }
}

void GameObject::runEnableHooks() {
    // Walks by index and asks the size anew each time: a hook may add components and make the
    // vector reallocate.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // Tested after awake, which may have switched the component off or deactivated the object.
        if (c->enabled_ && !c->hookedOn_ && activeInHierarchy()) {
            c->hookedOn_ = true;
            c->onEnable();
        }
    }
}

void GameObject::runDisableHooks() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->hookedOn_) {
            // Cleared first, so that a setEnabled(false) inside onDisable does not run it a second
            // time.
            c->hookedOn_ = false;
            c->onDisable();
        }
    }
}

Component& GameObject::addComponent(const ComponentType& type) {
    components_.push_back(type.create());
    Component& c = *components_.back();
    // Owner and type must be in place before awake, which may use both. On an inactive object
    // awake waits for runEnableHooks.
    c.owner_ = this;
    c.type_ = &type;
    world_.registerComponent(c);
    if (activeInHierarchy()) {
        c.awoken_ = true;
        c.awake();
        if (c.enabled_ && !c.removed_ && activeInHierarchy()) {
            c.hookedOn_ = true;
            c.onEnable();
        }
    }
    return c;
}

void GameObject::removeComponent(Component& c) {
    if (c.removed_ || c.owner_ != this) return;
    if (c.hookedOn_) {
        c.hookedOn_ = false;
        c.onDisable();
    }
    // Marked before onDestroy, so a second removal from inside that hook returns at once.
    c.removed_ = true;
    world_.noteRemoved();
    c.onDestroy();
}

void GameObject::sendMessage(std::string_view message, const MessageArg& arg) {
    if (!activeInHierarchy()) return;
    const std::size_t hash = messageHash(message);
    // Receivers are looked up a batch at a time before any is called: one lookup and one
    // indirect call after the other stall each other, and this runs on every named message.
    // Components added by a handler do not get this message; removed ones no longer do.
    struct Receiver {
        Component* component;
        const MessageInfo* method;
    };
    std::array<Receiver, 8> batch;
    const std::size_t count = components_.size();
    bool declared = false;
    for (std::size_t next = 0; next < count;) {
        std::size_t found = 0;
        // Goes on where the last batch stopped: ten receivers are called as eight, then two.
        for (; next < count && found < batch.size(); ++next) {
            Component* c = components_[next].get();
            if (c->removed_) continue;
            if (const MessageInfo* m = c->type().message(message, hash)) batch[found++] = {c, m};
        }
        declared = declared || found > 0;
        for (std::size_t i = 0; i < found; ++i) {
            auto [c, m] = batch[i];
            if (c->removed_) continue;
            // The declared argument kind must equal the index of the alternative held by arg. A
            // mismatch skips this receiver alone; the others still get the message.
            if (static_cast<std::size_t>(m->arg) != arg.index()) {
                Log::write("message \"" + std::string(message) + "\" to " + name_ +
                           " has the wrong argument for " + c->type().name);
                continue;
            }
            m->call(*c, arg);
        }
    }
    // Nothing happens, as asked; but a name nobody takes is most often a misspelt one.
    if (!declared)
        Log::once("message \"" + std::string(message) + "\" to " + name_ +
                  ": no component of it takes it");
}

void GameObject::destroy() {
    std::vector<GameObject*> subtree;
    collect(*this, subtree);
    // Marks inactive descendants as well. No hook runs here, and calling it again changes no mark.
    for (auto* o : subtree) o->destroyPending_ = true;
    world_.noteDestroyed();
}

}  // namespace cw
