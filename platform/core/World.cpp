/*
 * Builds object trees from templates, steps them frame by frame and tears them down. A frame runs
 * physics, start hooks, updates, routines, animation, late updates and rendering, then frees what
 * was destroyed and makes a waiting scene switch. Hooks may create or destroy objects in the
 * middle of a pass, so many loops go by index up to a count taken beforehand, and teardown only
 * marks things until destroyPending frees them. Hook lists and routines hold plain component
 * pointers, which must be purged before the components are freed.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"

namespace cw {

World::World() = default;

World::~World() {
    // Hooks still run on the way out, so that services and the bus forget every component.
    tearDownRoots(false);
    // Routines go before the objects: destroying a suspended coroutine runs the destructors of its
    // locals, which may still refer to components.
    routines_.clear();
    objects_.clear();
}

void World::addSystem(Phase phase, System& system) {
    // Only the pointer is kept, so the system must live as long as frames are run. Systems of the
    // same phase step in the order they were added.
    systems_.emplace_back(phase, &system);
}

GameObject& World::create(std::string name, GameObject* parent) {
    // Each object has its own allocation, so references to it survive growth of the list.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    noteStructureChange();
    GameObject& o = *objects_.back();
    if (parent) o.transform().setParent(&parent->transform(), false);
    return o;
}

namespace {

class NodeMap : public InstanceMap {
public:
    std::vector<GameObject*> nodes;
    GameObject* node(int index) const override { return nodes.at(static_cast<std::size_t>(index)); }
};

}  // namespace

std::vector<GameObject*> World::build(const Template& t) {
    if (t.nodes.empty()) throw std::logic_error("empty template " + t.path);
    NodeMap map;
    for (const TemplateNode& n : t.nodes) {
        // Only earlier nodes are in the map yet: node 2 may name parent 0 or 1, but not 3.
        GameObject* parent =
            n.parent >= 0 ? map.nodes[static_cast<std::size_t>(n.parent)] : nullptr;
        GameObject& o = create(n.name, parent);
        o.setTag(n.tag);
        o.setLayer(n.layer);
        o.activeSelf_ = n.active;
        o.refreshActive();
        o.transform().setLocalPosition(n.position);
        o.transform().setLocalRotation(n.rotation);
        o.transform().setLocalScale(n.scale);
        for (const TemplateComponent& tc : n.components) {
            o.components_.push_back(tc.type->create());
            Component& c = *o.components_.back();
            // Owner and type must be set before registerComponent, which picks the hook lists by
            // the type's flags.
            c.owner_ = &o;
            c.type_ = tc.type;
            c.enabled_ = tc.enabled;
            registerComponent(c);
        }
        map.nodes.push_back(&o);
    }
    // Fields wait for a second pass because a value may refer to a node that comes later in the
    // template. Index k fits both lists, as the first pass added the components in template order.
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        const TemplateNode& n = t.nodes[i];
        for (std::size_t k = 0; k < n.components.size(); ++k)
            for (const FieldApplier& apply : n.components[k].fields)
                apply(*map.nodes[i]->components_[k], map);
    }
    return map.nodes;
}

// Everything is built, wired and placed before the first hook runs.
void World::wake(const std::vector<GameObject*>& built) {
    for (GameObject* o : built)
        if (o->activeInHierarchy()) o->runEnableHooks();
}

GameObject& World::instantiate(const Template& t) {
    const auto built = build(t);
    wake(built);
    return *built.front();
}

GameObject& World::instantiate(const Template& t, Vec3 position, float rotation) {
    const auto built = build(t);
    built.front()->transform().setPosition(position);
    built.front()->transform().setRotation(rotation);
    wake(built);
    return *built.front();
}

GameObject* World::findByName(std::string_view name) const {
    // Objects stand in creation order, so the oldest active match wins; inactive ones are never
    // found.
    for (auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void World::registerComponent(Component& c) {
    noteStructureChange();
    pendingStart_.push_back(&c);
    if (c.type().hasUpdate) updaters_.push_back(&c);
    if (c.type().hasLateUpdate) lateUpdaters_.push_back(&c);
}

void World::startRoutine(Component& owner, Routine routine) {
    routine.resume();  // runs at once up to its first wait
    // A routine that finished at once, or whose owner is inactive, is destroyed on return. One
    // started in frame 10 is resumed in frame 11 at the earliest, even if runRoutines has yet to
    // run in frame 10.
    if (!routine.done() && owner.gameObject().activeInHierarchy())
        routines_.push_back({&owner, std::move(routine), time_.frameCount + 1});
}

void World::dropRoutines(const GameObject& object) {
    for (PendingRoutine& r : routines_)
        if (&r.owner->gameObject() == &object) {
            r.routine = Routine();  // a running one is held by runRoutines, not here
            // Tells runRoutines not to put a routine back that was dropped while it ran.
            r.dropped = true;
        }
}

void World::loadSceneNow(const std::string& name) {
    // Switches without waiting for the end of the frame. Call it between frames, since it frees
    // objects that the loops of a running frame may still point to.
    pendingScene_ = name;
    switchScene();
}

void World::frame() {
    // Counted up first, so that routines stamped with the previous count plus one are due in this
    // frame.
    ++time_.frameCount;
    time_.unscaledElapsed += time_.deltaTime;
    time_.elapsed += time_.scaledDelta();
    runSystems(Phase::Physics);
    runStarts();
    runHook(updaters_, &Component::update);
    runRoutines();
    runSystems(Phase::Animation);
    runHook(lateUpdaters_, &Component::lateUpdate);
    runSystems(Phase::Render);
    endFrame();
}

void World::runSystems(Phase phase) {
    for (auto& [p, system] : systems_)
        if (p == phase) system->step(*this);
}

void World::runStarts() {
    // What waits is switched off or on an inactive object: unless something came or woke since
    // the last look, nothing can start.
    if (pendingStart_.empty() || startsChecked_ == structureChanges_) return;
    startsChecked_ = structureChanges_;  // a start hook that wakes another counts after this
    // Swapping with a member that is cleared afterwards reuses both buffers instead of allocating
    // for each pass.
    std::vector<Component*>& due = startsDue_;
    due.swap(pendingStart_);  // components new in a start hook wait for the next frame
    for (Component* c : due) {
        if (c->removed_ || c->started_) continue;
        // A component that is not active yet goes back to wait; one whose object is about to be
        // destroyed is let go and never starts.
        if (!c->isActiveAndEnabled() || c->gameObject().destroyPending()) {
            if (!c->gameObject().destroyPending()) pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->start();
    }
    due.clear();
}

void World::runHook(std::vector<Component*>& list, void (Component::*hook)()) {
    const std::size_t count = list.size();  // components added during the pass wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // The started_ test keeps update and lateUpdate from running before start.
        if (c->started_ && c->isActiveAndEnabled()) (c->*hook)();
    }
}

void World::runRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        PendingRoutine& r = routines_[i];
        if (r.resumeFrame > time_.frameCount || r.routine.done()) continue;
        Component* owner = r.owner;
        if (owner->removed_ || !owner->gameObject().activeInHierarchy()) {
            r.routine = Routine();  // an inactive object runs no routine
            continue;
        }
        // Set before resuming, because r may dangle afterwards; the code below therefore indexes
        // routines_ again.
        r.resumeFrame = time_.frameCount + 1;
        Routine running = std::move(r.routine);  // the vector may grow while it runs
        running.resume();
        // If the routine was dropped meanwhile, it stays in the local and is destroyed here, once
        // it has suspended.
        if (!routines_[i].dropped) routines_[i].routine = std::move(running);
    }
    // Emptied slots count as done too. Erasing waits until after the loop so that the indices
    // hold.
    std::erase_if(routines_, [](const PendingRoutine& r) { return r.routine.done(); });
}

void World::endFrame() {
    runSystems(Phase::EndFrame);
    destroyPending();
    // Comes last, so a scene requested by a destroy hook of this frame is still switched to now.
    if (!pendingScene_.empty()) switchScene();
}

void World::teardown(GameObject& root) {
    // The list grows while it is walked, parents before children: a root A with children B and C,
    // and D under B, gives A, B, C, D.
    std::vector<GameObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* child : subtree[i]->transform().children())
            subtree.push_back(&child->gameObject());
    noteDestroyed();
    // The whole subtree is marked and disabled before the first onDestroy runs.
    for (auto* o : subtree) {
        o->destroyPending_ = true;
        o->tornDown_ = true;
        o->runDisableHooks();
    }
    for (auto* o : subtree)
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->removed_) continue;
            c->removed_ = true;
            noteRemoved();
            c->onDestroy();
        }
}

void World::tearDownRoots(bool keepPersistent) {
    // By index: hooks may make objects, which grows the list.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& o = *objects_[i];
        // Children go down with their root, so persistent_ counts only on a root.
        if (!o.transform().parent() && !(keepPersistent && o.persistent_)) teardown(o);
    }
}

void World::destroyPending() {
    if (!std::exchange(objectsDestroyed_, false)) {
        if (componentsRemoved_) freeRemovedComponents();
        return;
    }
    const std::size_t count = objects_.size();  // objects made by hooks now wait a frame
    // Repeats until a pass tears nothing down. If the hooks of object 5 destroy object 2, the
    // first pass is already beyond 2; the second takes it and the third ends the loop.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < count; ++i) {
            GameObject& o = *objects_[i];
            if (o.destroyPending_ && !o.tornDown_) {
                teardown(o);
                again = true;  // its hooks may have destroyed more
            }
        }
    }
    // Must precede the moves below, which leave null entries in objects_ that
    // freeRemovedComponents would dereference.
    if (componentsRemoved_) freeRemovedComponents();
    std::vector<std::unique_ptr<GameObject>> gone;
    for (std::size_t i = 0; i < count; ++i)
        if (objects_[i]->tornDown_) gone.push_back(std::move(objects_[i]));
    if (gone.empty()) return;
    std::erase(objects_, nullptr);
    // Unhook every parent link while all of them are still alive, then free.
    for (auto& o : gone) o->transform().setParent(nullptr, false);
    gone.clear();
}

void World::freeRemovedComponents() {
    componentsRemoved_ = false;
    auto dead = [](Component* c) { return c->removed_; };
    // The plain pointers are purged first, while removed_ can still be read; the owning lists come
    // last and free the components.
    std::erase_if(pendingStart_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(routines_, [](const PendingRoutine& r) { return r.owner->removed_; });
    for (auto& o : objects_)
        std::erase_if(o->components_,
                      [](const std::unique_ptr<Component>& c) { return c->removed_; });
}

void World::switchScene() {
    // Emptied before loading, so that a request made by a hook during the switch is kept for the
    // next end of frame.
    const std::string name = std::exchange(pendingScene_, {});
    TemplatePtr scene;
    try {
        if (!sceneSource_) throw ContentError("no scene source");
        scene = sceneSource_(name);
    } catch (const ContentError& e) {
        // The old scene is still untouched at this point, so a failed load leaves the world
        // running as it was.
        Log::write("cannot load scene \"" + name + "\": " + e.what());
        return;
    }
    tearDownRoots(true);
    // Frees the old scene before the new one is built, so hooks of the new one cannot find its
    // objects.
    destroyPending();
    sceneName_ = name;
    if (!scene->nodes.empty()) instantiate(*scene);  // an empty scene is a scene too
}

}  // namespace cw
