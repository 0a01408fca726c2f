/*
 * Runs the selected unit's menu: a press on a plain button changes the unit through an undo step
 * and raises a sound, while a swap-point button waits to see whether the press becomes a tap or a
 * drag. Every frame update hands the menu to the gesture, whose press, carry and release are
 * answered by CheckTap1, beginCarry and CheckTap2. CurrentSelected has to be set before Init,
 * which reads the unit's state back into the menu; the number and polarity actions end with Init
 * for the same reason.
 */
#include "Scripts/UnitMenu.h"

#include <array>
#include <cmath>

#include "Scripts/AnyUnitKind.h"
#include "Scripts/CounterInt.h"
#include "Scripts/Drag.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/Modules.h"
#include "Scripts/SwapPointButtons.h"
#include "Scripts/UndoHistory.h"
#include "Scripts/UnitContract.h"
#include "Scripts/UnitKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

// One row of the button table: press compares the name with the pressed button's and calls the
// action on the menu. A null sound means that press raises none.
struct Button {
    const char* name;
    void (UnitMenu::*action)();
    const char* sound;  // raised after the action; the delete button raises its own first
};

// Every button but the swap points acts on the press.
constexpr std::array<Button, 6> kButtons{{
    {"CounterUp", &UnitMenu::CounterUp, "ArrowClick"},
    {"CounterDown", &UnitMenu::CounterDown, "ArrowClick"},
    {"RotateLeft", &UnitMenu::RotateLeft, "RotateButton"},
    {"RotateRight", &UnitMenu::RotateRight, "RotateButton"},
    {"RP", &UnitMenu::ReversePolarity, "RPButton"},
    {"Delete", &UnitMenu::Delete, nullptr},
}};

using Points = SwapPointButtons<UnitMenu>;

}  // namespace

void UnitMenu::declare(TypeBuilder<UnitMenu>& t) {
    t.field("unitMenuButtonsLayer", &UnitMenu::unitMenuButtonsLayer)
        .field("CounterText", &UnitMenu::CounterText)
        .field("isRed", &UnitMenu::isRed)
        .field("RP_Red", &UnitMenu::RP_Red)
        .field("RP_Green", &UnitMenu::RP_Green)
        .field("PointOne", &UnitMenu::PointOne)
        .field("PointTwo", &UnitMenu::PointTwo)
        .field("spriteDot", &UnitMenu::spriteDot)
        .field("spriteArrow", &UnitMenu::spriteArrow)
        .message("Init", &UnitMenu::Init);
}

void UnitMenu::awake() {
    // PlayMenu is loaded here for Delete, which passes it on to Drag.
    PointOneDummy = UnitContract::loadTemplate(world(), "Prefabs/PointOne");
    PointTwoDummy = UnitContract::loadTemplate(world(), "Prefabs/PointTwo");
    PlayMenu = UnitContract::loadTemplate(world(), "Prefabs/PlayMenu");
}

void UnitMenu::update() {
    gesture.step(world(), !GameManager::isGameOnPause, *this);
}

void UnitMenu::CheckTap1() {
    Collider* hit = gesture.press(world(), unitMenuButtonsLayer);
    if (!hit || hit->gameObject().tag() != "UnitMenu") return;
    const std::string& name = hit->gameObject().name();
    // A swap-point button only arms the gesture, since a tap and a drag begin alike; CheckTap2 or
    // beginCarry does the rest.
    if (Points::named(name)) {
        gesture.arm();
        return;
    }
    press(name);
}

bool UnitMenu::press(const std::string& button) {
    for (const Button& b : kButtons)
        if (button == b.name) {
            // The action runs inside the edit, so one press is one undo step. The row lies in a
            // constant table, so its sound can still be read after Delete has destroyed the menu.
            UndoHistory::edit(world(), [&] { (this->*b.action)(); });
            if (b.sound) EventManager::onPlaySound.raise(b.sound);
            return true;
        }
    return false;
}

bool UnitMenu::beginCarry() {
    // Nothing is recorded when no carry begins; a successful one opens the record that CheckTap2
    // commits after the drop.
    if (!Points::beginCarry(*this)) return false;
    UndoHistory::of(world()).record();  // markers are no units: the board is as it was
    return true;
}

void UnitMenu::CheckTap2() {
    Collider* hit = gesture.release(world(), unitMenuButtonsLayer);
    if (gesture.isTap()) {
        if (const Points::Side* side = Points::named(hit->gameObject().name())) {
            UndoHistory::edit(world(), [&] { Points::rotate(*this, *side); });
            EventManager::onPlaySound.raise("RotateButton");
        }
    }
    gesture.disarm();
    gesture.carrying = false;
    // Without a carried marker there is no open record, so a tap or an empty release must not
    // reach the commit.
    if (!gesture.CurrentUnit) return;
    Points::dropMarker(*this);
    UndoHistory::of(world()).commit();
}

void UnitMenu::Init() {
    GameObject* unit = CurrentSelected.get();
    if (!unit) return;
    const UnitKind* kind = unitKindNamed(unit->name());
    // Other kinds leave isRed as it was, which is true in a new menu.
    if (kind && kind->colour == UnitKind::Colour::Polarity) isRed = unitIsRed(*unit);
    CurrentCounter = unitCounter(*unit);
    if (kind && kind->name == "Swapper") Points::copyLook(*this);
    if (TextLabel* text = CounterText.get()) text->text = std::to_string(CurrentCounter);
    showPolarity();
}

void UnitMenu::showPolarity() {
    UnitContract::show(RP_Red, isRed);
    UnitContract::show(RP_Green, !isRed);
}

// The unit is told first and Init then reads its number back, so the label shows what the unit
// holds, not what was asked for.
void UnitMenu::setCounter(long long value) {
    if (GameObject* unit = CurrentSelected.get())
        unit->sendMessage("SetCounter", static_cast<int>(value));
    Init();
}

// Numbers cycle through 1 .. the number of units on the board.
void UnitMenu::CounterUp() {
    const auto units = static_cast<long long>(world().findAll<CounterInt>().size());
    // Widened before adding, so the largest int cannot overflow. With 5 units, 3 becomes 4 and 5
    // becomes 1.
    const long long next = static_cast<long long>(CurrentCounter) + 1;
    setCounter(next > units ? 1 : next);
}

void UnitMenu::CounterDown() {
    const auto units = static_cast<long long>(world().findAll<CounterInt>().size());
    const long long next = static_cast<long long>(CurrentCounter) - 1;
    // With 5 units, 1 steps down to 0 and wraps to 5; a number left too high by deletions, say 9,
    // gives 8 and is pulled down to 5.
    setCounter(next > units || next == 0 ? units : next);
}

void UnitMenu::RotateLeft() {
    SwapPointLook::turn(CurrentSelected.get(), 90);
}

void UnitMenu::RotateRight() {
    SwapPointLook::turn(CurrentSelected.get(), -90);
}

void UnitMenu::ReversePolarity() {
    if (GameObject* unit = CurrentSelected.get()) unit->sendMessage("ReversePolarity");
    Init();
}

void UnitMenu::snapQuarterTurn(Transform& transform) {
    // An angle of 89.99998 rounds to 90 and is set to exactly 90; 45.2 rounds to 45, matches no
    // quarter and is left untouched.
    const float rounded = roundHalfEven(transform.rotation());
    for (float quarter : {0.f, 90.f, 180.f, 270.f})
        if (rounded == quarter) transform.setRotation(quarter);
}

void UnitMenu::RotatePointOne() {
    Points::rotate(*this, Points::kSides[0]);
}

void UnitMenu::RotatePointTwo() {
    Points::rotate(*this, Points::kSides[1]);
}

// The menu removes itself whole (its root carries this component), with the unit.
void UnitMenu::Delete() {
    EventManager::onPlaySound.raise("Delete");
    if (GameObject* unit = CurrentSelected.get()) unit->destroy();
    gameObject().destroy();
    Drag::playBarAfterMenu(world(), PlayMenu);
    Modules::recountLater(world());
}

}  // namespace cw
