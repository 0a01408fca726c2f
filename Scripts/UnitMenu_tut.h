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

// The unit menu of the Swapper lesson (Tutorial_3), made by the lesson from
// "Prefabs/UnitMenu3_tut" and switched on only while a swap point is to be dragged. It is the
// Swapper's unit menu cut down to its two swap-point buttons: a press arms a drag, a tap turns
// a button only when `TutorialStep` is 1 (and silently), and placing a point tells the
// lesson with "NextStep" when it is the lesson's next placement: point one while point two is
// still unplaced, point two beside a placed point one. It never brings the play bar back.
class UnitMenu_tut : public Component {
public:
    int unitMenuButtonsLayer = mask({Layer::Button});
    int GridCellLayer = mask({Layer::BoardCell});
    int multiLayer = kSwapPointBlockers;  // a unit does not block a swap point
    Ref<TextLabel> CounterText;
    Gesture gesture;  // `CurrentUnit` is the carried swap-point marker; carrying is `_OnDrag`
    Ref<GameObject> CurrentSelected;
    Ref<GameObject> PointOne, PointTwo;  // the swap-point buttons
    std::string spriteDot = Swapper::kDotSprite;
    std::string spriteArrow = Swapper::kArrowSprite;
    int CurrentCounter = 0;
    int TutorialStep = 0;  // the lesson step at which a tap turns a point button
    TemplatePtr PointOneDummy, PointTwoDummy;

    static void declare(TypeBuilder<UnitMenu_tut>& t);

    void awake() override;
    void update() override;

    void CheckTap1();
    void CheckTap2();
    bool beginCarry();

    void Init();
    void RotatePointOne();
    void RotatePointTwo();
};

}  // namespace cw
