#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationData.h"
#include "platform/anim/AnimationFiles.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace cw {

class Animation;
class GameObject;
class SpriteRenderer;

// Plays a controller (docs/animation.md) on its object: bool parameters and triggers by name,
// a state machine that picks the clip, clips that move the object and its children and call
// its animation events. Each Animation step, in this order: the first transition that holds
// is taken (using up its triggers), then the clip advances by the frame's time (unscaled if
// `unscaledTime`) times `speed`; every event passed fires once, in time order, with the clip's
// pose at the event's time; the clip then shows its pose at the new time. A clip that ends goes
// back to the default state or holds its last frame, as its state says. Speed 0 (or below), or
// scaled time while the game is paused, freezes everything where it is, transitions included.
//
// Switched on, it starts afresh: default state, bools false, no triggers. Without an Animation
// service, or with a controller that cannot be loaded (logged once), it stays idle.
class Animator : public Component {
public:
    std::string controller;  // resource path, "Animations/Pusher"
    float speed = 1;
    bool unscaledTime = false;

    static void declare(TypeBuilder<Animator>& t) {
        t.field("controller", &Animator::controller)
            .field("speed", &Animator::speed)
            .field("unscaledTime", &Animator::unscaledTime);
    }
    ~Animator() override;

    // An unknown name, or a parameter of the other kind, is logged and changes nothing.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // The state playing ("" while idle) and the time into its clip, in seconds.
    std::string_view stateName() const;
    float stateTime() const { return time_; }

    void onEnable() override;
    void onDisable() override;

    // Called by the Animation service once a frame.
    void advance(const Time& time);

private:
    friend class Animation;
    // The objects a state's tracks write to, found when the state is first entered.
    struct Binding {
        Ref<GameObject> target;
        Ref<SpriteRenderer> sprite;
    };

    bool ready() const;
    void load() const;
    void restart() const;
    void enter(int state) const;
    void bind(int state) const;
    // Index of the named parameter of that kind; logs and gives -1 when there is none.
    int parameter(std::string_view name, Controller::ParameterKind kind) const;
    void takeTransition();
    void play(float seconds);
    bool fireEvents(const Clip& clip, float from, float to, bool first);
    void pose(float time) const;

    Animation* service_ = nullptr;  // set while registered
    // The playing state, kept up by the const parameter readers too, which load on first use.
    mutable std::shared_ptr<const Controller> machine_;
    mutable std::string loadedPath_;
    mutable bool loaded_ = false;
    mutable std::vector<char> bools_, triggers_;
    mutable std::vector<std::vector<Binding>> bindings_;  // per state
    mutable std::vector<char> bound_;
    mutable int state_ = -1;
    mutable float time_ = 0;
    mutable bool fresh_ = false;    // the state's clip has not played yet: events at 0 are due
    mutable bool ended_ = false;    // holding the last frame
    mutable unsigned entries_ = 0;  // counts state entries, so events can tell they lost the clip
};

// Steps every Animator of its world in the Animation phase, and reads controllers and clips
// from the content folder, each once. Constructed with its world, it offers itself as the
// world's Animation service; build it after the World and let it go before the World.
class Animation : public System {
public:
    Animation(World& world, std::filesystem::path contentRoot);
    ~Animation() override;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    void step(World& world) override;
    AnimationFiles& files() { return files_; }

    // Called by animators as they are switched on and off.
    void add(Animator& animator);
    void remove(Animator& animator);

private:
    AnimationFiles files_;
    std::vector<Animator*> animators_;  // null where one left during a step
    bool stepping_ = false;
};

void registerAnimComponents();

}  // namespace cw
