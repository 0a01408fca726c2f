/*
 * Runs a scripted lesson as a small state machine, with TutorialStep as the record of how far the
 * player has come. Contacts with the trigger areas confirm the two placements, and taps drive the
 * rest through CheckTap1. A stage swaps the hint on show and, where the next target is of another
 * sort, points CurrentLayer at it. CurrentSelectedUnit carries the chosen Pusher from the tap that
 * picks it to the helper that changes it.
 */
#include "Scripts/Tutorial_2.h"

#include "Scripts/Drop.h"
#include "Scripts/ProgressBar.h"
#include "Scripts/SwapPointButtons.h"

namespace cw {

void Tutorial_2::declare(TypeBuilder<Tutorial_2>& t) {
    declareSteps(t);
}

void Tutorial_2::StartTutorial() {
    switchArea(0, true);
    // While Drag is off, UndoHistory::editable is false too, so undo and redo do nothing.
    switchOnCamera<Drag>(false);
    switchOnCamera<cw::PlayMenu>(false);
    show(tut1, true);
}

void Tutorial_2::onTriggerEnter(Collider&) {
    // The step stays 0 here, because the tap on the Pusher is what moves it to 1.
    if (TutorialStep == 0) {  // the first Pusher is in place; a repeat does the same again
        show(tut1, false);
        switchOnCamera<Drop>(false);
        switchArea(0, false);
        CurrentLayer = UnitLayer;
        show(tut2, true);
    } else if (TutorialStep == 2) {  // the second one
        show(tut4, false);
        switchOnCamera<Drop>(false);
        switchArea(1, false);
        show(tut5, true);
        CurrentLayer = UnitLayer;
        TutorialStep = 3;
    }
}

// One tap advances at most one step: each check reads the step as the one before left it.
void Tutorial_2::CheckTap1() {
    tap(CurrentLayer);
    if (TutorialStep == 0 && tappedUnit(false)) {
        show(tut2, false);
        openMenu(Tap1->gameObject());
        show(tut3, true);
        CurrentLayer = PlayMenuLayer;
        switchArea(0, false);
        TutorialStep = 1;
    }
    if (TutorialStep == 1 && tapped("RP")) {
        reversePolarity();
        TutorialStep = 2;
    }
    if (TutorialStep == 3 && tappedUnit(true)) {
        // The old unit must hear Deselect before CurrentSelectedUnit is overwritten below;
        // turnLeft later turns whatever that field then holds.
        if (GameObject* before = CurrentSelectedUnit.get()) before->sendMessage("Deselect");
        EventManager::onPlaySound.raise("Select");
        Tap1->gameObject().sendMessage("Select");
        show(tut5, false);
        aimMenu(Tap1->gameObject());
        show(tut6, true);
        CurrentSelectedUnit = &Tap1->gameObject();
        CurrentLayer = PlayMenuLayer;
        TutorialStep = 4;
    }
    if (TutorialStep == 4 && tapped("RotateLeft")) {
        turnLeft();
        TutorialStep = 5;
    }
    // The RotateLeft tap that led to step 5 still has Tap1 set, so it cannot also close the menu
    // in the same call.
    if (TutorialStep == 5 && !Tap1) {
        closeMenu();
        show(tut7, false);
        show(tut8, true);
        TutorialStep = 6;
    }
    if (TutorialStep == 6 && tapped("Play_button")) {
        EventManager::onPlaySound.raise("Play");
        show(tut8, false);
        startRun();
        TutorialStep = 7;
    }
}

// A Pusher was tapped; with `other`, one that is not the selected unit.
bool Tutorial_2::tappedUnit(bool other) {
    return tapped("Pusher") && (!other || &Tap1->gameObject() != CurrentSelectedUnit.get());
}

void Tutorial_2::reversePolarity() {
    EventManager::onPlaySound.raise("RPButton");
    show(tut3, false);
    if (GameObject* unit = CurrentSelectedUnit.get()) unit->sendMessage("ReversePolarity");
    if (UnitMenu* menu = menuComponent()) {
        // These two are set outright, not toggled, which fits a unit that starts with isRed true
        // and turns green.
        UnitContract::show(menu->RP_Green, true);
        UnitContract::show(menu->RP_Red, false);
    }
    // Drop was switched off after the first placement and is needed again for the second.
    switchOnCamera<Drop>(true);
    TutorialParts::switchCollider(world(), "GridCell (32)", true);
    switchArea(1, true);
    show(tut4, true);
}

void Tutorial_2::turnLeft() {
    EventManager::onPlaySound.raise("RotateButton");
    SwapPointLook::turn(CurrentSelectedUnit.get(), 90);  // the unit menu's RotateLeft
    show(tut6, false);
    show(tut7, true);
}

void Tutorial_2::collected() {
    if (CollectCount == ProgressBar::kCellsToSolve) show(tut9, true);
}

}  // namespace cw
