#pragma once
#include <array>

#include "Scripts/Gesture.h"
#include "Scripts/Layer.h"
#include "Scripts/UnitKind.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

// Takes new units from the palette: a press on an available icon creates a unit of that kind
// under the finger with the lowest free sequence number and carries it at once; the release
// sets it into a free board cell or throws it away. Lives on the main camera object.
class Drop : public Component {
public:
    int gridCellLayer = mask({Layer::BoardCell});
    int multiLayer = kUnitBlockers;
    Gesture gesture;  // `CurrentUnit`, `Pos`, `Tap1`, `Tap2`; carrying is `onDrop`

    static void declare(TypeBuilder<Drop>& t);

    void awake() override;
    void update() override;

    void CheckTap1();
    void CheckTap2();
    bool beginCarry() { return false; }
    Gesture::Target target() const {
        return {gridCellLayer, multiLayer, Gesture::OccupantAt::CellCentre};
    }  // a palette press carries at once, with no threshold

private:
    void DropUnit();
    void DropCounter(GameObject& unit);
    std::array<TemplatePtr, kUnitKinds.size()> templates_;
};

}  // namespace cw
