#pragma once
#include <initializer_list>
#include <string>

#include "Scripts/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

// The shape all seven unit kinds share, in one place. Each kind is its own component with the
// shared fields under their shared names (the editing tools and the saved board read them);
// these functions hold the behaviour, so a kind's own code is only its action. Cells, blocks,
// the generator and the collector use the few board rules here that they share with units.
//
// A unit faces along its local +x; angles are degrees, counter-clockwise positive, read in
// [0, 360). Layer masks: bit n set means layer n.
namespace UnitContract {

// A trigger contact: when the other party's layer is in the mask, logs its name, raises
// onError and says so.
bool reportContact(int mask, const Collider& other);
// The first collider at the object's world position on the mask's layers, or null.
Collider* queryAt(const Ref<GameObject>& point, int mask);
void show(const Ref<GameObject>& object, bool active);
void setBool(const Ref<Animator>& animator, const char* parameter, bool value);
void playSound(const std::string& name);
// Puts a held object on the nearest board position (halves to even, z 0), scale 1.
void putOnBoard(GameObject& held);
// From one angle towards another by t in [0, 1], the shorter way round.
float lerpAngle(float from, float to, float t);
// Writes the sequence number to the label and to the object's CounterInt.
void writeCounter(GameObject& unit, const Ref<TextLabel>& label, int counter);
// Flips the standby marker; returns whether the unit is on afterwards.
bool toggleStandby(const Ref<GameObject>& standby, bool wasOn);
// The stop routine: one frame after Stop, the end of the action goes on the bus.
Routine stopRoutine();
// Deactivates and reactivates an effect so that it plays from the start.
void restart(const Ref<GameObject>& effect);
// The generator and collector cover their own position and no neighbour.
void coverOwnPosition(GameObject& station);
// A template of the content, or null (logged) when it cannot be loaded.
TemplatePtr loadTemplate(World& world, const char* path);

// The fields and named messages of the contract, declared once for every kind.
template <class T>
void declare(TypeBuilder<T>& t) {
    t.field("unitLayer", &T::unitLayer)
        .field("collisionsLayer", &T::collisionsLayer)
        .field("counter", &T::counter)
        .field("counterLabel", &T::counterLabel)
        .field("Standby", &T::Standby)
        .field("error", &T::error)
        .field("select", &T::select)
        .field("isRed", &T::isRed)
        .field("isSwitchOn", &T::isSwitchOn)
        .field("isStart", &T::isStart)
        .message("Activate", &T::Activate)
        .event("Stop", &T::Stop)
        .message("Select", &T::Select)
        .message("Deselect", &T::Deselect)
        .message("SetCounter", &T::SetCounter)
        .message("CounterError", &T::CounterError)
        .message("Switch", &T::Switch)
        .message("Error", &T::Error);
}

// The polarity markers and Grab/Release of the four kinds that carry and have a polarity.
template <class T>
void declareCarrier(TypeBuilder<T>& t) {
    t.field("Holder", &T::Holder)
        .field("Red", &T::Red)
        .field("Green", &T::Green)
        .message("ReversePolarity", &T::ReversePolarity)
        .event("Grab", &T::Grab)
        .event("Release", &T::Release);
}

template <class T>
void awake(T& unit) {
    unit.animator = unit.gameObject().template getComponent<Animator>();
}

template <class T>
void subscribe(T& unit) {
    EventManager::onError.subscribe<&T::Error>(&unit);
    EventManager::onDeselect.subscribe<&T::Deselect>(&unit);
}

template <class T>
void unsubscribe(T& unit) {
    EventManager::onError.unsubscribe<&T::Error>(&unit);
    EventManager::onDeselect.unsubscribe<&T::Deselect>(&unit);
}

// A unit whose template says isStart acts on its own first frame.
template <class T>
void startIfAsked(T& unit) {
    if (!unit.isStart) return;
    unit.isStart = false;
    unit.Activate();
}

template <class T>
void setCounter(T& unit, int counter) {
    unit.counter = counter;
    writeCounter(unit.gameObject(), unit.counterLabel, counter);
}

template <class T>
void switchOnOff(T& unit) {
    unit.isSwitchOn = toggleStandby(unit.Standby, unit.isSwitchOn);
}

template <class T>
void reversePolarity(T& unit) {
    unit.isRed = !unit.isRed;
    show(unit.Red, unit.isRed);
    show(unit.Green, !unit.isRed);
}

template <class T>
void contact(T& unit, const Collider& other) {
    if (reportContact(unit.collisionsLayer, other)) show(unit.error, true);
}

// The shared Release: a release sound if the kind has one, detach unless the kind never
// attached, then down on the board.
template <class T>
void release(T& unit, const char* sound, bool detach) {
    Collider* held = unit.markerPoint.get();
    if (!held) return;
    if (sound) playSound(sound);
    GameObject& object = held->gameObject();
    if (detach) object.transform().setParent(nullptr);
    putOnBoard(object);
}

// Stop: the kind's parameters off, the holder hidden, the stop routine started.
template <class T>
void stop(T& unit, std::initializer_list<const char*> parameters) {
    for (const char* p : parameters) setBool(unit.animator, p, false);
    show(unit.Holder, false);
    unit.startRoutine(stopRoutine());
}

}  // namespace UnitContract
}  // namespace cw
