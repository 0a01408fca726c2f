/*
 * Leads the player through placing, turning and dragging by passing TutorialStep between three
 * entry points. Trigger contacts carry it from 0 to 2, taps handle selecting, turning, closing and
 * playing, and NextStep takes over at 4 and 7, when a drag has ended. An event that arrives at a
 * step it does not handle changes nothing. Between stages the code opens just the cells and menu
 * buttons the next action needs, so colliders and hints have to change along with the step.
 */
#include "Scripts/Tutorial_3.h"

#include "Scripts/Drop.h"

namespace cw {

void Tutorial_3::declare(TypeBuilder<Tutorial_3>& t) {
    declareSteps(t);
    t.message("NextStep", &Tutorial_3::NextStep);
}

void Tutorial_3::StartTutorial() {
    switchArea(0, true);
    switchOnCamera<Drag>(false);
    switchOnCamera<cw::PlayMenu>(false);
    show(tut1, true);
    TutorialParts::switchCollider(world(), "Swapper_icon", false);
}

// Step 1 is looked at before step 0, so that one contact moves the lesson on by one step.
void Tutorial_3::onTriggerEnter(Collider&) {
    if (TutorialStep == 1) {
        show(tut2, false);
        switchOnCamera<Drop>(false);
        switchArea(1, false);
        switchArea(2, true);
        show(tut3, true);
        CurrentLayer = UnitLayer;
        TutorialStep = 2;
    } else if (TutorialStep == 0) {
        // The first contact prepares the second placement: area 1 and "GridCell (22)" are opened
        // before the step becomes 1.
        show(tut1, false);
        switchArea(0, false);
        switchArea(1, true);
        TutorialParts::switchCollider(world(), "GridCell (22)", true);
        show(tut2, true);
        TutorialStep = 1;
    }
}

void Tutorial_3::NextStep() {
    if (TutorialStep == 4) {
        // The menu component is on only from a finished turn to the placement that follows, so no
        // further drag starts until PointTwo has been turned.
        TutorialParts::switchComponent(menuComponent(), false);
        pointButton("PointTwo", true);
        pointButton("PointOne", false);
        show(tut5, false);
        show(tut6, true);
        TutorialStep = 5;
    } else if (TutorialStep == 7) {
        TutorialParts::switchComponent(menuComponent(), false);
        // Both points are placed now, so neither button is left on for the tap that closes the
        // menu.
        pointButton("PointTwo", false);
        pointButton("PointOne", false);
        show(tut7, false);
        show(tut8, true);
        TutorialStep = 8;
    }
}

// The checks run in the order 2, 3, 9, 8, 6, 5, so that one tap advances at most one step.
void Tutorial_3::CheckTap1() {
    tap(CurrentLayer);
    if (TutorialStep == 2 && tapped("Swapper")) {
        openMenu(Tap1->gameObject());
        CurrentLayer = PlayMenuLayer;
        switchArea(0, false);
        namedCells(false, true, false);
        show(tut3, false);
        show(tut4, true);
        TutorialStep = 3;
    }
    if (TutorialStep == 3 && tapped("PointOne")) {
        turnPoint("RotatePointOne");
        // PointTwo stays off while the first point is dragged; NextStep switches it on again.
        pointButton("PointTwo", false);
        namedCells(false, true, false);
        TutorialParts::switchComponent(menuComponent(), true);
        show(tut4, false);
        show(tut5, true);
        TutorialStep = 4;
    }
    if (TutorialStep == 9 && tapped("Play_button")) {
        startRun();
        show(tut9, false);
        TutorialStep = 10;
    }
    // Tested after step 9, so the step set here is first acted on by a later tap.
    if (TutorialStep == 8 && !Tap1) {
        closeMenu();
        // The comparison is true for "Play_button" alone, so the other play buttons in the list
        // are switched off.
        for (const char* button : TutorialParts::kPlayButtons)
            TutorialParts::switchCollider(world(), button,
                                          std::string_view(button) == "Play_button");
        show(tut8, false);
        show(tut9, true);
        TutorialStep = 9;
    }
    if (TutorialStep == 6 && tapped("PointTwo")) {
        turnPoint("RotatePointTwo");
        namedCells(false, false, true);
        TutorialParts::switchComponent(menuComponent(), true);
        show(tut6, false);
        show(tut7, true);
        TutorialStep = 7;
    }
    // At step 5 a PointTwo tap fails the step 6 check above, turns the point here and sets 6; the
    // next tap turns it again and sets 7. With the two checks swapped, one tap would do both
    // turns.
    if (TutorialStep == 5 && tapped("PointTwo")) {  // the first of two turns: tut6 stays
        turnPoint("RotatePointTwo");
        // No named cell is open between the two turns; "GridCell (37)" opens after the second.
        namedCells(false, false, false);
        TutorialStep = 6;
    }
}

void Tutorial_3::namedCells(bool cell22, bool cell24, bool cell37) {
    TutorialParts::switchCollider(world(), "GridCell (22)", cell22);
    TutorialParts::switchCollider(world(), "GridCell (24)", cell24);
    TutorialParts::switchCollider(world(), "GridCell (37)", cell37);
}

void Tutorial_3::pointButton(std::string_view name, bool on) {
    // With no menu, or no child of that name, the lookup ends in null, which is passed on as it
    // is.
    Transform* button = UM ? UM->transform().find(name) : nullptr;
    TutorialParts::switchComponent(button ? button->gameObject().getComponent<Collider>() : nullptr,
                                   on);
}

void Tutorial_3::turnPoint(const char* message) {
    EventManager::onPlaySound.raise("RotateButton");
    // The message name picks the point to turn; without a menu the sound still plays but nothing
    // turns.
    if (GameObject* menu = UM.get()) menu->sendMessage(message);
}

}  // namespace cw
