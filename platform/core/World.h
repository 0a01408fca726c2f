#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace cw {

class World;

// A service that runs at a fixed point of the frame (physics contacts, animation, drawing,
// store commits).
class System {
public:
    virtual ~System() = default;
    virtual void step(World& world) = 0;
};

enum class Phase { Physics, Animation, Render, EndFrame };

struct Time {
    float deltaTime = 1.f / 60.f;  // this frame's duration, unscaled
    float timeScale = 1;           // the game's speed; 0 pauses scaled motion
    double elapsed = 0;            // scaled
    double unscaledElapsed = 0;
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
    float scaledDelta() const { return deltaTime * timeScale; }
};

struct Device {
    int screenWidth = 1080;
    int screenHeight = 2340;
    bool keepAwake = false;
    bool quitRequested = false;
    bool recordRequested = false;  // the game asks the window to record the next run as a GIF
};

// Uniform random integers from a seed, so that runs repeat.
class Random {
public:
    explicit Random(std::uint32_t seed = 20261223) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    // A whole number from lo to hi, both inclusive.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

private:
    std::mt19937 engine_;
};

// Gives the template of a scene by name; throws ContentError for an unknown or broken scene.
using SceneSource = std::function<TemplatePtr(const std::string& name)>;

// The scene runtime. One frame runs, in this order:
//   physics contacts (trigger enter, to both parties); start of components new since the
//   last frame; update; routines that resume this frame; animation and its events; late
//   update; render; end of frame: store commits, destruction of destroyed objects (disable
//   hooks, then destroy hooks), then a requested scene load.
// Pointer input is read by the backend before the frame runs.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Device& device() { return device_; }
    Random& random() { return random_; }

    template <class T>
    void provide(T& service) {
        services_[std::type_index(typeid(T))] = &service;
    }
    template <class T>
    T* find() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& get() const {
        if (T* s = find<T>()) return *s;
        throw std::logic_error(std::string("no service ") + typeid(T).name());
    }
    void addSystem(Phase phase, System& system);

    // A new, empty, active object at the origin.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // Builds a template at its own position and rotation, or at the given ones.
    GameObject& instantiate(const Template& t);
    GameObject& instantiate(const Template& t, Vec3 position, float rotation);

    // Searches see active objects only, in creation order.
    GameObject* findByName(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                for (auto* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }
    template <class T>
    T* findFirst() const {
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    // Every object alive, active or not, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    void setSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    // Takes effect after this frame.
    void loadScene(std::string name) { pendingScene_ = std::move(name); }
    // Builds the scene now (at start-up, before the first frame).
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // Runs one frame of time().deltaTime.
    void frame();

    // Engine internals, used by GameObject and Component.
    void registerComponent(Component& c);
    void startRoutine(Component& owner, Routine routine);
    // The object went inactive: its routines end for good, even if it wakes again.
    void dropRoutines(const GameObject& object);
    void noteRemoved() {
        componentsRemoved_ = true;
        noteStructureChange();
    }
    void noteDestroyed() {
        objectsDestroyed_ = true;
        noteStructureChange();
    }
    // Grows with every change of any transform of this world (Transform::version).
    std::uint64_t& transformChanges() { return transformChanges_; }
    std::uint64_t transformChanges() const { return transformChanges_; }
    // Grows whenever an object or a component comes or goes, or is switched on or off (an
    // object active in the hierarchy or not, a component enabled or not), so that whoever
    // follows what the scene holds (the drawing, the start list) can tell cheaply that nothing
    // came, went or woke.
    std::uint64_t structureChanges() const { return structureChanges_; }
    void noteStructureChange() { ++structureChanges_; }

private:
    void runSystems(Phase phase);
    void runStarts();
    void runHook(std::vector<Component*>& list, void (Component::*hook)());
    void runRoutines();
    void endFrame();
    void destroyPending();
    void freeRemovedComponents();
    void switchScene();
    void teardown(GameObject& root);
    void tearDownRoots(bool keepPersistent);
    std::vector<GameObject*> build(const Template& t);
    void wake(const std::vector<GameObject*>& built);

    struct PendingRoutine {
        Component* owner;
        Routine routine;
        std::int64_t resumeFrame;
        bool dropped = false;
    };

    std::uint64_t transformChanges_ = 0;  // declared first: objects write it as they go
    std::uint64_t structureChanges_ = 0;
    std::uint64_t startsChecked_ = 0;  // structureChanges_ when runStarts last looked
    Time time_;
    Device device_;
    Random random_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::pair<Phase, System*>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<PendingRoutine> routines_;
    std::vector<Component*> startsDue_;  // runStarts' list, kept to spare an allocation a frame
    bool componentsRemoved_ = false;
    bool objectsDestroyed_ = false;  // an object was marked since the last destruction pass
    SceneSource sceneSource_;
    std::string sceneName_;
    std::string pendingScene_;
};

}  // namespace cw
