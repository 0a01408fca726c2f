/*
 * Lets the player select, move and delete placed units. A press arms the gesture, beginCarry picks
 * the unit up, and CheckTap2 ends in either DropUnit or Select. The play bar and the unit menu
 * take turns: opening the menu destroys the bar, and closing it through deselect brings the bar
 * back. A carry is bracketed by record() and commit() on the undo history, so both ends must be
 * kept in step.
 */
#include "Scripts/Drag.h"

#include <array>

#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/Modules.h"
#include "Scripts/UndoHistory.h"
#include "Scripts/UnitContract.h"
#include "Scripts/UnitKind.h"
#include "Scripts/UnitMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cw {

namespace {

// The generator and collector are tagged "Unit" too, but are fixed.
bool isMovableUnit(const Collider* c) {
    if (!c) return false;
    const GameObject& o = c->gameObject();
    return o.tag() == "Unit" && o.name() != "Collector" && o.name() != "Generator";
}

// The menu template fields in the order of kUnitMenus.
constexpr std::array<TemplatePtr Drag::*, kUnitMenus.size()> kMenus{
    &Drag::UnitMenu1, &Drag::UnitMenu2, &Drag::UnitMenu3};

}  // namespace

void Drag::declare(TypeBuilder<Drag>& t) {
    t.field("gridCellLayer", &Drag::gridCellLayer).field("multiLayer", &Drag::multiLayer);
}

void Drag::awake() {
    // Relies on kMenus and kUnitMenus having the same order, since one index serves both.
    for (std::size_t i = 0; i < kUnitMenus.size(); ++i)
        this->*kMenus[i] =
            UnitContract::loadTemplate(world(), ("Prefabs/" + std::string(kUnitMenus[i])).c_str());
    PlayMenu = UnitContract::loadTemplate(world(), "Prefabs/PlayMenu");
    PlayMenuGO = createPlayBar(world(), PlayMenu);
}

GameObject* Drag::createPlayBar(World& world, const TemplatePtr& playMenu) {
    if (!playMenu) return nullptr;
    GameObject& bar = world.instantiate(*playMenu);
    bar.setName("PlayMenu");
    return &bar;
}

// Being static, it has to find the Drag through the camera's tag. Without one the bar is still
// made, but no Drag keeps track of it.
void Drag::playBarAfterMenu(World& world, const TemplatePtr& playMenu) {
    GameObject* bar = createPlayBar(world, playMenu);
    GameObject* camera = world.findWithTag("MainCamera");
    if (auto* drag = camera ? camera->getComponent<Drag>() : nullptr) drag->PlayMenuGO = bar;
}

void Drag::update() {
    // Input counts only while the game is neither paused nor fading.
    gesture.step(world(), !GameManager::isGameOnPause && !GameManager::_onFade, *this);
}

void Drag::CheckTap1() {
    Collider* hit = gesture.press(world(), kAnyQueriedLayer);
    if (isMovableUnit(hit)) gesture.arm();
    // Empty space and bare board cells deselect; a press on a unit leaves the selection alone
    // until the release decides between tap and drag.
    if (!hit || hit->gameObject().tag() == "GridCell") deselect();
}

void Drag::deselect() {
    // The bar is rebuilt only if a menu was open, which avoids a second bar on repeated presses.
    // The deselect event is raised either way.
    if (UnitMenuGO) {
        closeUnitMenu();
        PlayMenuGO = createPlayBar(world(), PlayMenu);
        EventManager::onPlaySound.raise("PlayMenuOpen");
    }
    gesture.CurrentUnit = nullptr;
    EventManager::onDeselect.raise();
}

// Also asks the open unit menu, which has a gesture of its own.
bool Drag::busy() const {
    auto* menu = UnitMenuGO ? UnitMenuGO->getComponent<UnitMenu>() : nullptr;
    return gesture.carrying || gesture.CheckDistance ||
           (menu && (menu->gesture.carrying || menu->gesture.CheckDistance));
}

bool Drag::beginCarry() {
    Collider* pressed = gesture.Tap1.get();
    if (!pressed) return false;
    GameObject& unit = pressed->gameObject();
    gesture.CurrentUnit = &unit;
    gesture.CurrentPos = unit.transform().position().xy();
    // Recorded before the unit is changed, so that the history holds the board as it was before
    // the drag.
    UndoHistory::of(world()).record();
    Gesture::showCarried(unit, true);
    EventManager::onPlaySound.raise("Drag");
    return true;
}

void Drag::CheckTap2() {
    gesture.disarm();
    Collider* hit = gesture.release(world(), kAnyQueriedLayer);
    if (gesture.carrying && gesture.CurrentUnit) {
        DropUnit();
        return;
    }
    // A tap selects only if the press, too, was on a movable unit, which rules out the generator
    // and collector.
    if (gesture.isTap() && hit->gameObject().tag() == "Unit" && isMovableUnit(gesture.Tap1.get()))
        Select(hit->gameObject());
}

// Needs a unit in hand, which CheckTap2 has checked.
void Drag::DropUnit() {
    GameObject& unit = *gesture.CurrentUnit;
    Gesture::SetDown down =
        gesture.setDownTest(world(), gridCellLayer, multiLayer, Gesture::OccupantAt::CellCentre);
    // A drag that left the window deletes nothing: deleting is a drag off the board in sight.
    if (Gesture::pointerOutside(world())) down.spot = Gesture::Spot::Occupied;
    if (down.spot == Gesture::Spot::OffBoard) {
        DestroyUnit();
    } else {
        // A unit lifted from (3, 7) and released on the free cell (5, 4) lands at (5, 4); over an
        // occupied one it returns to (3, 7).
        const Vec2 home = down.spot == Gesture::Spot::Free ? down.cell : gesture.CurrentPos;
        unit.transform().setPosition({home.x, home.y, 0});
        Gesture::showCarried(unit, false);
        gesture.carrying = false;
        gesture.CurrentUnit = nullptr;
        EventManager::onPlaySound.raise("Drop");
    }
    gesture.clearTaps();
    // Reached after a move, a return and a deletion alike, to close what beginCarry recorded.
    UndoHistory::of(world()).commit();
}

void Drag::DestroyUnit() {
    GameObject& unit = *gesture.CurrentUnit;
    // The menu goes with its unit, or it would stay open for a unit that is gone. A menu open for
    // another unit is kept.
    if (UnitMenuGO && CurrentSelected == &unit) {
        closeUnitMenu();
        if (!PlayMenuGO) PlayMenuGO = createPlayBar(world(), PlayMenu);
    }
    EventManager::onPlaySound.raise("Delete");
    unit.destroy();
    gesture.carrying = false;
    gesture.CurrentUnit = nullptr;
    // Destroyed objects stay until the end of the frame, so counting at once would still include
    // this unit.
    Modules::recountLater(world());
}

void Drag::closeUnitMenu() {
    if (GameObject* menu = UnitMenuGO.get()) menu->destroy();
    // Cleared at once because the destroyed menu lives on until the frame ends and tests of
    // UnitMenuGO could still find it.
    UnitMenuGO = nullptr;
}

const TemplatePtr& Drag::menuFor(const UnitKind& kind) const {
    // The index must lie within kMenus; nothing checks it here.
    return this->*kMenus[kind.menuIndex()];
}

void Drag::Select(GameObject& unit) {
    const UnitKind* kind = unitKindNamed(unit.name());
    const TemplatePtr* menuTemplate = kind ? &menuFor(*kind) : nullptr;
    // Covers an unknown unit name and a template that is not loaded. Leaving before anything is
    // destroyed keeps the current bar or menu in place.
    if (!menuTemplate || !*menuTemplate) {
        Log::write("no unit menu for \"" + unit.name() + "\"");
        return;
    }
    const std::string menuName(kind->menu);
    if (GameObject* bar = PlayMenuGO.get()) bar->destroy();
    PlayMenuGO = nullptr;
    // Units that share a menu name reuse the open menu, which is only pointed at the new unit
    // below.
    if (!UnitMenuGO || UnitMenuGO->name() != menuName) {
        closeUnitMenu();
        GameObject& menu = world().instantiate(**menuTemplate);
        menu.setName(menuName);
        UnitMenuGO = &menu;
    }
    // Comes before the unit's own "Select" message, so that reactions to the deselect cannot undo
    // the new selection.
    EventManager::onDeselect.raise();
    EventManager::onPlaySound.raise("Select");
    Log::write(unit.name());
    unit.sendMessage("Select");
    // Set before "Init" is sent, so that the menu already has its unit when the message arrives.
    if (auto* menu = UnitMenuGO->getComponent<UnitMenu>()) menu->CurrentSelected = &unit;
    UnitMenuGO->sendMessage("Init");
    CurrentSelected = &unit;
    gesture.clearTaps();
}

}  // namespace cw
