#pragma once
#include <string>

#include "Scripts/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

// The board rules the unit kinds share (UnitBehaviour holds their fields, hooks and
// messages). Cells, blocks, the generator and the collector use the few of them that they
// share with units.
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

}  // namespace UnitContract
}  // namespace cw
