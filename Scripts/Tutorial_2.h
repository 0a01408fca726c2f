#pragma once
#include "Scripts/StepLesson.h"
#include "Scripts/UnitMenu.h"

namespace cw {

// The polarity and turning lesson: select the placed Pusher, reverse its polarity, place a
// second Pusher on "GridCell (32)", turn it left, close the menu, press Play. Steps 0 to 7;
// areas 0 and 1 are the tutorial object's first two colliders.
class Tutorial_2 : public StepLesson<Tutorial_2, UnitMenu> {
public:
    static constexpr const char* kMenuTemplate = "Prefabs/UnitMenu1";

    static void declare(TypeBuilder<Tutorial_2>& t);

    void StartTutorial();
    void onTriggerEnter(Collider& other) override;
    void CheckTap1();
    void collected();

private:
    bool tappedUnit(bool other);
    void reversePolarity();
    void turnLeft();
};

}  // namespace cw
