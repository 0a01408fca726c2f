#pragma once
#include <string>

#include "Scripts/Gesture.h"
#include "Scripts/Layer.h"
#include "Scripts/Swapper.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class GameObject;
class TextLabel;
class Transform;

// The configuration menu of the selected unit, made by Drag from the template for the unit's
// kind: number up and down, turn left and right, reverse the polarity, delete, and for a
// Swapper its two swap points, turned by taps on their buttons and placed by dragging them
// onto the board. Buttons are tagged "UnitMenu" on layer 13 and known by their names. Turns
// are degrees, counter-clockwise positive, kept exact by the quarter-turn snap.
class UnitMenu : public Component {
public:
    int unitMenuButtonsLayer = mask({Layer::Button});
    int GridCellLayer = mask({Layer::BoardCell});
    int multiLayer = kSwapPointBlockers;  // a unit does not block a swap point
    Ref<TextLabel> CounterText;
    Gesture gesture;  // `CurrentUnit` is the carried swap-point marker; carrying is `_OnDrag`
    bool isRed = true;
    Ref<GameObject> RP_Red, RP_Green;
    Ref<GameObject> CurrentSelected;
    Ref<GameObject> PointOne, PointTwo;  // the swap-point buttons
    std::string spriteDot = Swapper::kDotSprite;
    std::string spriteArrow = Swapper::kArrowSprite;
    int CurrentCounter = 0;
    TemplatePtr PointOneDummy, PointTwoDummy, PlayMenu;

    static void declare(TypeBuilder<UnitMenu>& t);

    void awake() override;
    void update() override;

    void CheckTap1();
    void CheckTap2();
    bool beginCarry();
    Gesture::Target target() const {
        return {GridCellLayer, multiLayer, Gesture::OccupantAt::Carried};
    }

    // Acts as a press on the button of that name would (the keyboard's way in); false for a
    // name that is no such button. Each press is one undo step.
    bool press(const std::string& button);

    void Init();
    void CounterUp();
    void CounterDown();
    void RotateLeft();
    void RotateRight();
    void ReversePolarity();
    void RotatePointOne();
    void RotatePointTwo();
    void Delete();

    // Rounds the angle to whole degrees (halves to even) and, if that is a quarter turn, sets
    // exactly it; so four quarter turns come back exactly to the start.
    static void snapQuarterTurn(Transform& transform);

private:
    void setCounter(long long value);
    void showPolarity();
};

}  // namespace cw
