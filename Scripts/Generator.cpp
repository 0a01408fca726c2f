/*
 * Creates a cell where this object stands unless a query already finds one there, so a repeated
 * call does not stack a second cell on the first.
 */
#include "Scripts/Generator.h"

#include "Scripts/EventManager.h"
#include "Scripts/UnitContract.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cw {

void Generator::declare(TypeBuilder<Generator>& t) {
    t.field("BinaryCellLayer", &Generator::BinaryCellLayer)
        .field("GenerateFX", &Generator::GenerateFX)
        .message("Generate", &Generator::Generate);
}

void Generator::awake() {
    UnitContract::coverOwnPosition(gameObject());
    BinaryCell = UnitContract::loadTemplate(world(), "Prefabs/BinaryCell");
    // Has to follow loadTemplate, since Generate returns at once while `BinaryCell` is empty.
    Generate();
}

void Generator::Generate() {
    // Asked anew on each call, because the earlier cell may have left the spot.
    MarkerPoint = UnitContract::queryAt(&gameObject(), BinaryCellLayer);
    if (MarkerPoint || !BinaryCell) return;
    GameObject& cell = world().instantiate(*BinaryCell, transform().position(), 0);
    cell.setName("BinaryCell");
    UnitContract::restart(GenerateFX);
    EventManager::onPlaySound.raise("Generate");
}

}  // namespace cw
