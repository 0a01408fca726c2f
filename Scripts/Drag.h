#pragma once
#include "Scripts/Gesture.h"
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class GameObject;
struct UnitKind;

// Handles the units already on the board: a tap selects a unit and opens the unit menu of its
// kind in place of the play bar; a drag carries it to another free cell, back home, or off
// the board, which deletes it; a press on a board cell or on empty space closes the menu,
// brings the play bar back and deselects every unit. Lives on the main camera object.
class Drag : public Component {
public:
    int gridCellLayer = mask({Layer::BoardCell});
    int multiLayer = kUnitBlockers;
    Gesture gesture;  // carrying is `onDrag`; `CurrentPos` is the carried unit's home
    Ref<GameObject> CurrentSelected;
    TemplatePtr UnitMenu1, UnitMenu2, UnitMenu3, PlayMenu;
    Ref<GameObject> UnitMenuGO;
    Ref<GameObject> PlayMenuGO;

    static void declare(TypeBuilder<Drag>& t);

    void awake() override;
    void update() override;

    void CheckTap1();
    void CheckTap2();
    bool beginCarry();
    Gesture::Target target() const {
        return {gridCellLayer, multiLayer, Gesture::OccupantAt::CellCentre};
    }
    // Closes the unit menu (the play bar comes back) and deselects every unit.
    void deselect();
    // A unit or a swap point is carried, or a press on one may still become a drag.
    bool busy() const;

    // A new play bar from `PlayMenu`, named "PlayMenu", at the template's own place.
    static GameObject* createPlayBar(World& world, const TemplatePtr& playMenu);
    // A unit menu that closed itself leaves the board to a new play bar, which the scene's
    // Drag (on the main camera) then keeps as its own.
    static void playBarAfterMenu(World& world, const TemplatePtr& playMenu);

private:
    void DropUnit();
    void DestroyUnit();
    void Select(GameObject& unit);
    const TemplatePtr& menuFor(const UnitKind& kind) const;
    void closeUnitMenu();
};

}  // namespace cw
