/*
 * Turns a press on a palette icon into a carried unit, and the release into its landing or its
 * deletion. CheckTap1 opens an undo step, creates the unit and numbers it; CheckTap2 hands it to
 * DropUnit, which closes that step whichever way the carry ends. Between the two,
 * `gesture.CurrentUnit` holds the unit and `gesture.carrying` is true.
 */
#include "Scripts/Drop.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Scripts/CounterInt.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/Modules.h"
#include "Scripts/UndoHistory.h"
#include "Scripts/UnitContract.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cw {

void Drop::declare(TypeBuilder<Drop>& t) {
    t.field("gridCellLayer", &Drop::gridCellLayer).field("multiLayer", &Drop::multiLayer);
}

void Drop::awake() {
    for (const UnitKind& kind : kUnitKinds)
        templates_[unitKindIndex(kind)] =
            UnitContract::loadTemplate(world(), std::string(kind.prefab).c_str());
}

void Drop::update() {
    gesture.step(world(), !GameManager::isGameOnPause && !GameManager::_onFade, *this);
}

void Drop::CheckTap1() {
    Collider* hit = gesture.press(world(), kAnyQueriedLayer);
    if (!hit || hit->gameObject().tag() != "Icon") return;
    const std::string& icon = hit->gameObject().name();
    const auto kind = std::find_if(kUnitKinds.begin(), kUnitKinds.end(),
                                   [&](const UnitKind& k) { return k.icon == icon; });
    if (kind == kUnitKinds.end()) return;
    const TemplatePtr& prefab = templates_[unitKindIndex(*kind)];
    if (!prefab) return;
    const Vec2 at = gesture.Pos;
    // Recorded before the unit exists. The returns above come first, so a press that makes no unit
    // opens no undo step.
    UndoHistory::of(world()).record();
    // Uses the same lift as Gesture::follow, so the unit does not jump when it starts to follow
    // the pointer.
    GameObject& unit = world().instantiate(*prefab, {at.x, at.y + Gesture::lift(world()), 0}, 0);
    unit.setName(std::string(kind->name));
    gesture.CurrentUnit = &unit;
    EventManager::onPlaySound.raise("Drag");
    Gesture::showCarried(unit, true);
    gesture.carrying = true;
    DropCounter(unit);
}

void Drop::CheckTap2() {
    gesture.release(world(), kAnyQueriedLayer);
    if (gesture.CurrentUnit) DropUnit();
}

// Only a free cell keeps the unit; an occupied cell deletes it just as a spot off the board does.
void Drop::DropUnit() {
    GameObject& unit = *gesture.CurrentUnit;
    const Gesture::SetDown down =
        gesture.setDownTest(world(), gridCellLayer, multiLayer, Gesture::OccupantAt::CellCentre);
    if (down.spot == Gesture::Spot::Free) {
        unit.transform().setPosition({down.cell.x, down.cell.y, 0});
        Gesture::showCarried(unit, false);
        EventManager::onPlaySound.raise("Drop");
    } else {
        EventManager::onPlaySound.raise("Delete");
        unit.destroy();
        Modules::recountLater(world());
    }
    gesture.carrying = false;
    gesture.CurrentUnit = nullptr;
    gesture.clearTaps();
    UndoHistory::of(world()).commit();
}

// The smallest positive number no other unit carries: the new unit itself still holds 0.
void Drop::DropCounter(GameObject& unit) {
    std::vector<std::int64_t> numbers;
    for (CounterInt* c : world().findAll<CounterInt>()) numbers.push_back(c->counterInt);
    const auto count = static_cast<std::int64_t>(numbers.size());
    // With 0, 1, 2, 4 the count 4 is added and the gap after 2 gives 3; with 0, 1, 2 there is no
    // gap and the count 3 is used. The added count also exposes a gap behind duplicates: 0, 1, 1
    // becomes 0, 1, 1, 3 and gives 2.
    numbers.push_back(count);
    std::sort(numbers.begin(), numbers.end());
    std::int64_t number = count;
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i + 1] - numbers[i] >= 2) {
            number = numbers[i] + 1;
            break;
        }
    unit.sendMessage("SetCounter", static_cast<int>(number));
    Modules::recountLater(world());
}

}  // namespace cw
