/*
 * A contact that the shared contract reports for this mask leads to a log line here, as a block
 * holds no marker.
 */
#include "Scripts/Block.h"

#include "Scripts/UnitContract.h"
#include "platform/core/Log.h"

namespace cw {

void Block::declare(TypeBuilder<Block>& t) {
    t.field("collisionsLayer", &Block::collisionsLayer).message("Error", &Block::Error);
}

void Block::onTriggerEnter(Collider& other) {
    if (UnitContract::reportContact(collisionsLayer, other)) Error();
}

void Block::Error() {
    Log::write("BLockCollide");
}

}  // namespace cw
