/*
 * Hands each trigger contact to the shared unit contract along with this cell's layer mask, and
 * shows the error marker when that reports a hit.
 */
#include "Scripts/BinaryCell.h"

#include "Scripts/UnitContract.h"

namespace cw {

void BinaryCell::declare(TypeBuilder<BinaryCell>& t) {
    t.field("collisionsLayer", &BinaryCell::collisionsLayer)
        .field("error", &BinaryCell::error)
        .message("Error", &BinaryCell::Error);
}

void BinaryCell::onTriggerEnter(Collider& other) {
    if (UnitContract::reportContact(collisionsLayer, other)) Error();
}

void BinaryCell::Error() {
    UnitContract::show(error, true);
}

}  // namespace cw
