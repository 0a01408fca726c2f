/*
 * Activate looks for a load at the marker its polarity selects and passes "Push" or "Pull" to
 * actOn; Grab then parents that same load to the grabber, so it depends on the markerPoint
 * Activate left.
 */
#include "Scripts/Pusher.h"

namespace cw {

void Pusher::declare(TypeBuilder<Pusher>& t) {
    declareCarrier(t);
    t.field("MarkerPush", &Pusher::MarkerPush)
        .field("MarkerPull", &Pusher::MarkerPull)
        .field("Grabber", &Pusher::Grabber);
}

void Pusher::Activate() {
    // When switched off, markerPoint keeps its old value, which is why isSwitchOn is tested again
    // below.
    if (isSwitchOn) markerPoint = UnitContract::queryAt(isRed ? MarkerPush : MarkerPull, unitLayer);
    if (actOn(isSwitchOn && markerPoint.get(), isRed ? "Push" : "Pull"))
        UnitContract::playSound("ModSound3");
}

void Pusher::Grab() {
    UnitContract::playSound("ModSound2");
    Collider* held = markerPoint.get();
    GameObject* grabber = Grabber.get();
    if (held && grabber) held->gameObject().transform().setParent(&grabber->transform());
}

// Frozen where it is, arm and load alike.
void Pusher::Error() {
    if (Animator* a = animator.get()) a->speed = 0;
}

}  // namespace cw
