#include "Scripts/Spinner.h"

namespace cw {

void Spinner::declare(TypeBuilder<Spinner>& t) {
    MarkedCarrier::declare(t);
    t.field("SpinnerGO", &Spinner::SpinnerGO);
}

void Spinner::Activate() {
    actOn(findAtMarker() != nullptr, "Grab");
}

void Spinner::Grab() {
    UnitContract::playSound("ModSound1");
    if (Collider* held = markerPoint.get()) currentAngle = held->transform().rotation();
    if (GameObject* part = SpinnerGO.get()) currentAngleSpinner = part->transform().rotation();
    isRotate = true;
}

// A held object that is gone by now (taken by the collector in the frame of the activation)
// leaves nothing to release: the turn then ends with Stop, as an empty turn of the Rotator.
void Spinner::move() {
    time = turnProgress(time);
    const float turn = isRed ? -90.f : 90.f;
    rot = UnitContract::lerpAngle(currentAngle, currentAngle + turn, time);
    rotSpinner = UnitContract::lerpAngle(currentAngleSpinner, currentAngleSpinner + turn, time);
    if (GameObject* part = SpinnerGO.get()) part->transform().setRotation(rotSpinner);
    Collider* held = markerPoint.get();
    if (held) held->transform().setRotation(rot);
    if (time != 1) return;
    isRotate = false;
    time = 0;
    endTurn(held != nullptr);
}

}  // namespace cw
