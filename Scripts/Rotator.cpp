/*
 * Activate starts the turn itself when the marker is empty, otherwise through "Grab"; move then
 * advances it until time reaches 1.
 */
#include "Scripts/Rotator.h"

namespace cw {

void Rotator::Activate() {
    if (!isSwitchOn) {
        Stop();
        return;
    }
    if (findAtMarker()) {
        actOn(true, "Grab");
        return;
    }
    currentAngle = transform().rotation();
    isRotate = true;
}

// The held object turns about the Rotator's centre as its child.
void Rotator::Grab() {
    takeAlong();
    currentAngle = transform().rotation();
    isRotate = true;
}

// Red from 90 ends at 0, green at 180. The exact test against 1 needs turnProgress to return
// precisely 1 at the end.
void Rotator::move() {
    time = turnProgress(time);
    rot = UnitContract::lerpAngle(currentAngle, currentAngle + (isRed ? -90.f : 90.f), time);
    transform().setRotation(rot);
    if (time != 1) return;
    isRotate = false;
    time = 0;
    endTurn(markerPoint.get() != nullptr);
}

}  // namespace cw
