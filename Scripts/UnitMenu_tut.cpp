/*
 * Runs the lesson's cut-down Swapper menu, in which a press on a swap-point button can turn into a
 * tap that turns the point or a drag that places it. The gesture steps it each frame as it does
 * the full menu, but nothing here records undo steps or raises sounds. CheckTap2 also decides
 * whether a drop moves the lesson on.
 */
#include "Scripts/UnitMenu_tut.h"

#include "Scripts/AnyUnitKind.h"
#include "Scripts/GameManager.h"
#include "Scripts/SwapPointButtons.h"
#include "Scripts/UnitContract.h"
#include "platform/physics/Physics.h"

namespace cw {

namespace {

using Points = SwapPointButtons<UnitMenu_tut>;

}  // namespace

// The rotate methods are registered as messages too, so they can be called by name without a tap.
void UnitMenu_tut::declare(TypeBuilder<UnitMenu_tut>& t) {
    t.field("unitMenuButtonsLayer", &UnitMenu_tut::unitMenuButtonsLayer)
        .field("CounterText", &UnitMenu_tut::CounterText)
        .field("PointOne", &UnitMenu_tut::PointOne)
        .field("PointTwo", &UnitMenu_tut::PointTwo)
        .field("spriteDot", &UnitMenu_tut::spriteDot)
        .field("spriteArrow", &UnitMenu_tut::spriteArrow)
        .field("TutorialStep", &UnitMenu_tut::TutorialStep)
        .message("Init", &UnitMenu_tut::Init)
        .message("RotatePointOne", &UnitMenu_tut::RotatePointOne)
        .message("RotatePointTwo", &UnitMenu_tut::RotatePointTwo);
}

void UnitMenu_tut::awake() {
    PointOneDummy = UnitContract::loadTemplate(world(), "Prefabs/PointOne");
    PointTwoDummy = UnitContract::loadTemplate(world(), "Prefabs/PointTwo");
}

void UnitMenu_tut::update() {
    gesture.step(world(), !GameManager::isGameOnPause, *this);
}

// Only the swap-point buttons answer.
void UnitMenu_tut::CheckTap1() {
    Collider* hit = gesture.press(world(), unitMenuButtonsLayer);
    if (hit && hit->gameObject().tag() == "UnitMenu" && Points::named(hit->gameObject().name()))
        gesture.arm();
}

bool UnitMenu_tut::beginCarry() {
    return Points::beginCarry(*this);
}

void UnitMenu_tut::CheckTap2() {
    Collider* hit = gesture.release(world(), unitMenuButtonsLayer);
    // At other lesson steps a tap falls through to the clean-up below and turns nothing.
    if (gesture.isTap() && TutorialStep == 1)
        if (const Points::Side* side = Points::named(hit->gameObject().name()))
            Points::rotate(*this, *side);
    gesture.disarm();
    gesture.carrying = false;
    // The marker's name tells which point is being placed, so it is read before the drop. With no
    // marker, side is null and the lesson is not told.
    GameObject* marker = gesture.CurrentUnit.get();
    const Points::Side* side = marker ? Points::named(marker->name()) : nullptr;
    Swapper* swapper = Points::swapper(*this);
    GameObject* other = side && swapper ? (swapper->*side->otherPoint).get() : nullptr;
    const bool otherPlaced = other && other->activeSelf();
    // For point one the left side is true, so the other point must be unplaced; for point two it
    // is false, so point one must be placed. Moving point one again while point two is on the
    // board gives true != true, and no step.
    const bool lessonsNext = side && (side == &Points::kSides[0]) != otherPlaced;
    if (Points::dropMarker(*this) == Points::PointPlaced::Moved && lessonsNext)
        if (GameObject* tutorial = world().findWithTag("Tutorial"))
            tutorial->sendMessage("NextStep");
}

void UnitMenu_tut::Init() {
    GameObject* unit = CurrentSelected.get();
    if (!unit) return;
    CurrentCounter = unitCounter(*unit);
    Points::copyLook(*this);
    if (TextLabel* text = CounterText.get()) text->text = std::to_string(CurrentCounter);
}

void UnitMenu_tut::RotatePointOne() {
    Points::rotate(*this, Points::kSides[0]);
}

void UnitMenu_tut::RotatePointTwo() {
    Points::rotate(*this, Points::kSides[1]);
}

}  // namespace cw
