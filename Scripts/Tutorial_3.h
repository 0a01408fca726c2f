#pragma once
#include <string_view>

#include "Scripts/StepLesson.h"
#include "Scripts/UnitMenu_tut.h"

namespace cw {

// The Swapper lesson: two guided placements, then the Swapper selected, its first swap point
// turned and dragged onto "GridCell (24)", its second turned twice and dragged onto
// "GridCell (37)", the menu closed and Play pressed. Steps 0 to 10; areas 0 to 2 are the
// tutorial object's first three colliders; the drags are the tutorial menu's, which reports
// each placement with "NextStep".
class Tutorial_3 : public StepLesson<Tutorial_3, UnitMenu_tut> {
public:
    static constexpr const char* kMenuTemplate = "Prefabs/UnitMenu3_tut";

    static void declare(TypeBuilder<Tutorial_3>& t);

    void StartTutorial();
    void onTriggerEnter(Collider& other) override;
    void NextStep();
    void CheckTap1();
    void collected() {}  // Tutorial 3 only counts

private:
    // The three named board cells, on or off.
    void namedCells(bool cell22, bool cell24, bool cell37);
    // A swap-point button of the lesson's menu, on or off.
    void pointButton(std::string_view name, bool on);
    void turnPoint(const char* message);
};

}  // namespace cw
