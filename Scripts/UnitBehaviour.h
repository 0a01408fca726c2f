#pragma once
#include <algorithm>
#include <array>

#include "Scripts/EventManager.h"
#include "Scripts/Layer.h"
#include "Scripts/UnitContract.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

// What every unit kind shares, as a base of that kind alone: `class Pusher : public
// UnitBehaviour<Pusher>`. Each kind thus still has no base in common with another but
// Component, and holds only what is its own. The shared fields keep their shared names (the
// editing tools and the saved board read them), and the shared messages are declared once.
//
// Members a kind may not have are used only by the kinds that do: Stop and Release need the
// kind's `kEnding`, `Holder` and `markerPoint`; ReversePolarity and declareCarrier need `Red`
// and `Green`; findAtMarker needs `Marker`. A kind that acts otherwise hides them with its own.
template <class Self>
class UnitBehaviour : public Component {
public:
    // How a kind ends its action: the animation parameters Stop clears, and for the kinds that
    // put down what they held, the release sound (if any) and whether they had attached it.
    struct Ending {
        std::array<const char*, 2> parameters;
        bool putsDown = false;
        const char* releaseSound = nullptr;
        bool detaches = true;
    };

    int unitLayer = kUnitTargets;
    int collisionsLayer = kUnitCollisions;
    int counter = 0;
    Ref<TextLabel> counterLabel;
    Ref<GameObject> Standby, error, select;
    Ref<Animator> animator;
    bool isRed = true;
    bool isSwitchOn = true;
    bool isStart = false;

    // The contract's fields and named messages.
    static void declare(TypeBuilder<Self>& t) {
        t.field("unitLayer", &Self::unitLayer)
            .field("collisionsLayer", &Self::collisionsLayer)
            .field("counter", &Self::counter)
            .field("counterLabel", &Self::counterLabel)
            .field("Standby", &Self::Standby)
            .field("error", &Self::error)
            .field("select", &Self::select)
            .field("isRed", &Self::isRed)
            .field("isSwitchOn", &Self::isSwitchOn)
            .field("isStart", &Self::isStart)
            .message("Activate", &Self::Activate)
            .event("Stop", &Self::Stop)
            .message("Select", &Self::Select)
            .message("Deselect", &Self::Deselect)
            .message("SetCounter", &Self::SetCounter)
            .message("CounterError", &Self::CounterError)
            .message("Switch", &Self::Switch)
            .message("Error", &Self::Error);
    }

    // The contract with the polarity markers and Grab/Release of the kinds that carry and
    // have a polarity.
    static void declareCarrier(TypeBuilder<Self>& t) {
        declareHolding(t);
        t.field("Red", &Self::Red)
            .field("Green", &Self::Green)
            .message("ReversePolarity", &Self::ReversePolarity)
            .event("Grab", &Self::Grab);
    }

    void awake() override { animator = gameObject().template getComponent<Animator>(); }
    void onEnable() override {
        EventManager::onError.subscribe<&Self::Error>(&self());
        EventManager::onDeselect.subscribe<&Self::Deselect>(&self());
    }
    void onDisable() override {
        EventManager::onError.unsubscribe<&Self::Error>(&self());
        EventManager::onDeselect.unsubscribe<&Self::Deselect>(&self());
    }
    void onTriggerEnter(Collider& other) override {
        if (UnitContract::reportContact(collisionsLayer, other)) UnitContract::show(error, true);
    }

    void Select() { UnitContract::show(select, true); }
    void Deselect() { UnitContract::show(select, false); }
    void SetCounter(int c) {
        counter = c;
        UnitContract::writeCounter(gameObject(), counterLabel, c);
    }
    void CounterError() { UnitContract::show(error, true); }
    void Switch() { isSwitchOn = UnitContract::toggleStandby(Standby, isSwitchOn); }
    // A halt leaves most kinds as they are.
    void Error() {}

    // The kind's parameters off, the holder hidden, the stop routine started.
    void Stop() {
        for (const char* parameter : Self::kEnding.parameters)
            if (parameter) UnitContract::setBool(animator, parameter, false);
        UnitContract::show(self().Holder, false);
        startRoutine(UnitContract::stopRoutine());
    }

    // The held object goes down on the board, with the kind's release sound if it has one;
    // it is detached first unless the kind never attached it.
    void Release() {
        constexpr Ending ending = Self::kEnding;
        Collider* held = self().markerPoint.get();
        if (!ending.putsDown || !held) return;
        if (ending.releaseSound) UnitContract::playSound(ending.releaseSound);
        GameObject& object = held->gameObject();
        if (ending.detaches) object.transform().setParent(nullptr);
        UnitContract::putOnBoard(object);
    }

    void ReversePolarity() {
        isRed = !isRed;
        UnitContract::show(self().Red, isRed);
        UnitContract::show(self().Green, !isRed);
    }

protected:
    // The contract with the holder shown while the kind acts, and its Release.
    static void declareHolding(TypeBuilder<Self>& t) {
        declare(t);
        t.field("Holder", &Self::Holder).event("Release", &Self::Release);
    }

    // What the kind's Marker finds on its layers; none while it is switched off.
    Collider* findAtMarker() {
        if (isSwitchOn) self().markerPoint = UnitContract::queryAt(self().Marker, unitLayer);
        return isSwitchOn ? self().markerPoint.get() : nullptr;
    }

    // Starts the kind's clip when it found what it acts on, or ends the action at once.
    bool actOn(bool found, const char* parameter) {
        if (!found) {
            self().Stop();
            return false;
        }
        UnitContract::show(self().Holder, true);
        UnitContract::setBool(animator, parameter, true);
        return true;
    }

    // The clip's event of a kind that passes a message on to what its marker found.
    void passOn(const char* sound, const char* message) {
        UnitContract::playSound(sound);
        if (Collider* found = self().markerPoint.get()) found->gameObject().sendMessage(message);
    }

    // A turn's progress after this frame: a quarter turn takes a quarter of a scaled second.
    float turnProgress(float time) const {
        if (time < 1) time += world().time().scaledDelta() * 4;
        return std::clamp(time, 0.f, 1.f);
    }

    // A turn that held something hands over to the release clip; an empty one ends at once.
    void endTurn(bool held) {
        if (!held) {
            self().Stop();
            return;
        }
        UnitContract::setBool(animator, "Release", true);
        UnitContract::setBool(animator, "Grab", false);
    }

    // A unit whose template says isStart acts on its own first frame.
    void startIfAsked() {
        if (!isStart) return;
        isStart = false;
        self().Activate();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace cw
