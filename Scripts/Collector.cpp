#include "Scripts/Collector.h"

#include "Scripts/EventManager.h"
#include "Scripts/UnitContract.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace cw {

void Collector::declare(TypeBuilder<Collector>& t) {
    t.field("BinaryCellLayer", &Collector::BinaryCellLayer)
        .field("CollectFX", &Collector::CollectFX)
        .message("Collect", &Collector::Collect);
}

void Collector::awake() {
    UnitContract::coverOwnPosition(gameObject());
}

// The cell goes at the end of the frame; until then point queries still find it.
void Collector::Collect() {
    MarkerPoint = UnitContract::queryAt(&gameObject(), BinaryCellLayer);
    Collider* cell = MarkerPoint.get();
    if (!cell) return;
    UnitContract::restart(CollectFX);
    cell->gameObject().destroy();
    EventManager::onCollect.raise();
}

}  // namespace cw
