/*
 * Edits the board by pressing, carrying and releasing. update gives this object to the gesture;
 * CheckTap1 handles the press, beginCarry the start of a drag and CheckTap2 the release. They
 * share the unit in hand, the carrying flag and iconDrop, and DropUnit clears all three once a
 * carry ends.
 */
#include "Scripts/Controls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cw {

namespace {

// The collider is off while a unit is carried, so that the query on release finds what lies under
// the unit and not the unit itself. A unit put back on the board needs it on again, or it could
// not be pressed.
void switchCollider(GameObject& unit, bool on) {
    if (auto* collider = unit.getComponent<Collider>()) collider->setEnabled(on);
}

// A unit the player may pick up: the generator and collector are tagged "Unit" too.
bool isPlacedUnit(const GameObject& o) {
    return o.tag() == "Unit" && o.name() != "Generator" && o.name() != "Collector";
}

}  // namespace

void Controls::declare(TypeBuilder<Controls>& t) {
    t.field("Layers", &Controls::Layers)
        .field("PusherPrefab", &Controls::PusherPrefab)
        .field("RotatorPrefab", &Controls::RotatorPrefab);
}

void Controls::update() {
    gesture.step(world(), true, *this);
}

void Controls::CheckTap1() {
    Collider* hit = gesture.press(world(), Layers);
    if (!hit) {
        gesture.CurrentUnit = nullptr;
        return;
    }
    GameObject& pressed = hit->gameObject();
    if (pressed.tag() == "Icon") {
        takeFromIcon(pressed.name());
    } else if (isPlacedUnit(pressed)) {
        gesture.CurrentUnit = &pressed;
        gesture.arm();
    } else if (pressed.tag() == "GridCell") {
        Log::write("Desellect");
        gesture.CurrentUnit = nullptr;
    }
}

void Controls::takeFromIcon(const std::string& icon) {
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // ends. An unknown icon or an unset prefab gives null, and nothing is made.
    const TemplatePtr& from = icon == "Pusher_icon"    ? PusherPrefab
                              : icon == "Rotator_icon" ? RotatorPrefab
                                                       : nullptr;
    if (!from) return;
    GameObject& unit =
        world().instantiate(*from, {gesture.Pos.x, gesture.Pos.y + Gesture::kLift, 0}, 0);
    unit.setName(icon == "Pusher_icon" ? "Pusher" : "Rotator");
    switchCollider(unit, false);
    gesture.CurrentUnit = &unit;
    // This path does not go through beginCarry, so CurrentPos is no home for the new unit;
    // iconDrop keeps DropUnit from sending it there.
    gesture.carrying = true;
    iconDrop = true;
}

bool Controls::beginCarry() {
    GameObject* unit = gesture.CurrentUnit.get();
    if (!unit) return false;
    // Remembered before the unit moves, as the place to return to if the drop is refused.
    gesture.CurrentPos = unit->transform().position().xy();
    switchCollider(*unit, false);
    return true;
}

void Controls::CheckTap2() {
    Collider* hit = gesture.release(world(), kAnyQueriedLayer);
    if (gesture.isTap() && hit->gameObject().tag() == "Unit") Select(hit->gameObject());
    // Runs after a tap as well: the press had put the unit in hand, and DropUnit then only disarms
    // the gesture and lets go without moving it.
    if (gesture.CurrentUnit) DropUnit();
}

void Controls::Select(GameObject& unit) {
    Log::write(unit.name());
    CurrentSelected = &unit;
    gesture.clearTaps();
}

// Over a board cell the unit goes in; over a unit or an obstacle a new one is thrown away and a
// moved one goes home; anywhere else it is destroyed.
void Controls::DropUnit() {
    GameObject* unit = gesture.CurrentUnit.get();
    if (gesture.CheckDistance) {  // pressed, never carried
        gesture.disarm();
    } else if (unit) {
        const Vec2 at = unit->transform().position().xy();
        Collider* under = Gesture::query(world(), at, kAnyQueriedLayer);
        // With nothing under the unit the tag is empty, which leads to the last branch and
        // destroys it.
        const std::string tag = under ? under->gameObject().tag() : "";
        if (tag == "GridCell") {
            const Vec2 cell = under->gameObject().transform().position().xy();
            unit->transform().setPosition({cell.x, cell.y, 0});
            switchCollider(*unit, true);
        } else if ((tag == "Unit" || tag == "Block") && !iconDrop) {
            unit->transform().setPosition({gesture.CurrentPos.x, gesture.CurrentPos.y, 0});
            switchCollider(*unit, true);
        } else {
            unit->destroy();
        }
        gesture.carrying = false;
    }
    gesture.CurrentUnit = nullptr;
    gesture.clearTaps();
    iconDrop = false;
}

}  // namespace cw
