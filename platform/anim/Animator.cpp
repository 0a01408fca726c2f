/*
 * Runs the state machines of animated objects and writes their clips to transforms and sprites.
 * Animation steps its list of registered animators; each takes at most one transition, moves its
 * clip on, fires the events passed and poses its targets. An animator joins the list in onEnable
 * and leaves it in onDisable or its destructor, with service_ marking membership. The controller
 * is loaded on demand by ready(), which the parameter methods and advance() call before using
 * machine_. Events run game code in mid-step, so both the clip's progress and the list are guarded
 * against changes made there.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

bool needsSprite(AnimatedProperty p) {
    return p == AnimatedProperty::Color || p == AnimatedProperty::Alpha;
}

void write(const Track& track, GameObject& target, SpriteRenderer* sprite, float time) {
    const Track::Value v = track.sample(time);
    Transform& t = target.transform();
    switch (track.property) {
        case AnimatedProperty::LocalPosition:
            // With two-number keys v[2] is a filler 0, so the target's own z is written back.
            t.setLocalPosition({v[0], v[1], track.keepsZ ? t.localPosition().z : v[2]});
            break;
        case AnimatedProperty::Rotation:
            t.setLocalRotation(v[0]);
            break;
        case AnimatedProperty::Scale:
            t.setLocalScale({v[0], v[1], track.keepsZ ? t.localScale().z : v[2]});
            break;
        case AnimatedProperty::Active:
            // The flag is stored as 0 or 1 in a float, and sampling steps it without blending.
            target.setActive(v[0] > 0.5f);
            break;
        case AnimatedProperty::Color:
            if (sprite) sprite->color = {v[0], v[1], v[2], v[3]};
            break;
        case AnimatedProperty::Alpha:
            if (sprite) sprite->color.a = v[0];
            break;
    }
}

}  // namespace

// --- Animator --------------------------------------------------------------------------------

Animator::~Animator() {
    // Covers an animator destroyed while still registered, which would leave a dangling pointer in
    // the service's list. After onDisable service_ is null and nothing happens.
    if (service_) service_->remove(*this);
}

void Animator::onEnable() {
    if (Animation* service = world().find<Animation>()) service->add(*this);
    // The machine outlives a switch-off, so switching on again must reset it. The first time there
    // is none yet, and load() does the restart.
    if (machine_) restart();
}

void Animator::onDisable() {
    if (service_) service_->remove(*this);
}

bool Animator::ready() const {
    if (!service_) return false;
    // A changed controller field is noticed here, at the next use, and not when it is assigned.
    if (!loaded_ || loadedPath_ != controller) load();
    return machine_ != nullptr;
}

// A path that fails is not tried again until the field changes, so it is logged once.
void Animator::load() const {
    loaded_ = true;
    loadedPath_ = controller;
    machine_.reset();
    state_ = -1;
    if (controller.empty()) return;
    try {
        machine_ = service_->files().controller(controller);
    } catch (const ContentError& e) {
        Log::write("Animator on " + gameObject().name() + " stays idle: " + e.what());
        return;
    }
    restart();
}

void Animator::restart() const {
    const std::size_t states = machine_->states.size();
    bools_.assign(machine_->parameters.size(), 0);
    triggers_.assign(machine_->parameters.size(), 0);
    // Dropping the bindings makes each state look up its objects again, as they may have changed
    // since.
    bindings_.assign(states, {});
    bound_.assign(states, 0);
    enter(machine_->defaultState);
}

void Animator::enter(int state) const {
    state_ = state;
    time_ = 0;
    fresh_ = true;
    ended_ = false;
    // Counts even when the same state is entered again, which is how fireEvents() notices a
    // restart that leaves state_ unchanged.
    ++entries_;
    if (!bound_[static_cast<std::size_t>(state)]) bind(state);
}

void Animator::bind(int state) const {
    const auto index = static_cast<std::size_t>(state);
    // Marked before the search and whatever it finds, so a missing object is logged once and not
    // looked for again until a restart.
    bound_[index] = 1;
    const Controller::State& s = machine_->states[index];
    if (!s.clip) return;
    for (const Track& track : s.clip->tracks) {
        Transform* found = track.path.empty() ? &transform() : transform().find(track.path);
        Binding b;
        if (found) b.target = &found->gameObject();
        if (found && needsSprite(track.property))
            b.sprite = found->gameObject().getComponent<SpriteRenderer>();
        if (!found || (needsSprite(track.property) && !b.sprite))
            Log::write("Animator on " + gameObject().name() + ": clip " + s.clip->path +
                       (found ? " finds no SpriteRenderer at \"" : " finds no object at \"") +
                       track.path + "\"; that track does nothing");
        // Pushed even when nothing was found: pose() pairs bindings and tracks by index.
        bindings_[index].push_back(std::move(b));
    }
}

int Animator::parameter(std::string_view name, Controller::ParameterKind kind) const {
    // An idle animator gives -1 without a message; load() has already logged a controller that
    // failed.
    if (!ready()) return -1;
    const int index = machine_->parameterIndex(name);
    if (index >= 0 && machine_->parameters[static_cast<std::size_t>(index)].kind == kind)
        return index;
    Log::write("Animator on " + gameObject().name() + ": " + controller + " has no " +
               (kind == Controller::ParameterKind::Bool ? "bool" : "trigger") + " parameter \"" +
               std::string(name) + "\"");
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = parameter(name, Controller::ParameterKind::Bool);
    if (i >= 0) bools_[static_cast<std::size_t>(i)] = value;
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameter(name, Controller::ParameterKind::Bool);
    return i >= 0 && bools_[static_cast<std::size_t>(i)];
}

void Animator::setTrigger(std::string_view name) {
    const int i = parameter(name, Controller::ParameterKind::Trigger);
    // Stays set over later steps until a transition that names it is taken, or until a reset or
    // restart.
    if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    const int i = parameter(name, Controller::ParameterKind::Trigger);
    if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
}

std::string_view Animator::stateName() const {
    if (!ready() || state_ < 0) return {};
    return machine_->states[static_cast<std::size_t>(state_)].name;
}

void Animator::advance(const Time& time) {
    if (!ready()) return;
    // A frame of 0.02 s at speed 0.5 moves the clip by 0.01 s.
    const float seconds = (unscaledTime ? time.deltaTime : time.scaledDelta()) * speed;
    if (!(seconds > 0)) return;  // frozen, paused, or a speed that is not a number
    // Comes before play(), so a newly entered state already plays in this step.
    takeTransition();
    play(seconds);
}

void Animator::takeTransition() {
    for (const Controller::Transition& t : machine_->transitions) {
        // An any-state transition is passed over while its target is playing; otherwise it would
        // restart that state in each step in which it holds.
        if (t.from == Controller::kAnyState ? t.to == state_ : t.from != state_) continue;
        const bool holds = std::all_of(t.when.begin(), t.when.end(), [&](const auto& c) {
            const auto p = static_cast<std::size_t>(c.parameter);
            return machine_->parameters[p].kind == Controller::ParameterKind::Trigger
                       ? triggers_[p] != 0
                       : (bools_[p] != 0) == c.value;
        });
        if (!holds) continue;
        // triggers_ has a slot for every parameter. The slots of bools stay 0, so they can be
        // cleared along with the others.
        for (const Controller::Condition& c : t.when)
            triggers_[static_cast<std::size_t>(c.parameter)] = 0;
        enter(t.to);
        return;
    }
}

void Animator::play(float seconds) {
    const Controller::State& s = machine_->states[static_cast<std::size_t>(state_)];
    if (!s.clip || ended_) return;
    const Clip& clip = *s.clip;
    const float from = time_;
    // Time beyond the end is dropped: at 0.9 of a clip of length 1, a step of 0.2 gives 1, and the
    // next state starts at 0.
    const float to = std::min(from + seconds, clip.length);
    // Cleared, like time_ is set, before the events fire, so that a restart by an event is not
    // overwritten afterwards.
    const bool first = std::exchange(fresh_, false);
    time_ = to;
    if (!fireEvents(clip, from, to, first)) return;
    pose(to);
    if (to < clip.length) return;
    // Going back to the default state from itself starts it again at 0, which makes a default clip
    // loop.
    if (s.holdsAtEnd)
        ended_ = true;
    else
        enter(machine_->defaultState);
}

// False when an event took the clip away: the animator was switched off or started afresh.
bool Animator::fireEvents(const Clip& clip, float from, float to, bool first) {
    const unsigned entry = entries_;
    for (const ClipEvent& e : clip.events) {
        if (e.time > to) break;
        // The step covers times after from up to and including to, and from itself on the first
        // play. Steps 0 to 0.5 and 0.5 to 1 thus fire an event at 0.5 once, in the first.
        if (e.time < from || (e.time == from && !first)) continue;
        pose(e.time);
        gameObject().sendMessage(e.name);
        // The handler may have disabled the animator, entered a state or lost the controller;
        // going on would pose from the wrong state.
        if (!isActiveAndEnabled() || entries_ != entry || !machine_) return false;
    }
    return true;
}

// The playing state must have a clip; play() returns earlier for states without one.
void Animator::pose(float time) const {
    const auto index = static_cast<std::size_t>(state_);
    const Clip& clip = *machine_->states[index].clip;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const Binding& b = bindings_[index][i];
        if (GameObject* target = b.target.get())
            write(clip.tracks[i], *target, b.sprite.get(), time);
    }
}

// --- Animation -------------------------------------------------------------------------------

Animation::Animation(World& world, std::filesystem::path contentRoot)
    : files_(std::move(contentRoot)) {
    registerAnimComponents();
    world.provide<Animation>(*this);
    world.addSystem(Phase::Animation, *this);
}

Animation::~Animation() {
    // Animators may outlive the service; with a null pointer they become idle and do not call
    // remove() on it.
    for (Animator* a : animators_)
        if (a) a->service_ = nullptr;
}

void Animation::add(Animator& animator) {
    // A second entry would step the animator twice a frame.
    if (animator.service_) return;
    animator.service_ = this;
    animators_.push_back(&animator);
}

void Animation::remove(Animator& animator) {
    if (animator.service_ != this) return;
    animator.service_ = nullptr;
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (stepping_)
        *it = nullptr;  // the step in progress walks this list
    else
        animators_.erase(it);
}

void Animation::step(World& world) {
    stepping_ = true;
    const std::size_t count = animators_.size();  // animators made by events wait a frame
    // Goes by index because an event may add animators, and growing the vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) a->advance(world.time());
    stepping_ = false;
    // Closes the gaps left by remove() during the walk, keeping the order of the rest.
    std::erase(animators_, nullptr);
}

void registerAnimComponents() {
    // Each Animation constructed calls this, so a repeated registration has to be skipped.
    if (Registry::has<Animator>()) return;
    Registry::add<Animator>("Animator");
}

}  // namespace cw
