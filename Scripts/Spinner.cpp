#include "Scripts/Spinner.h"

#include <algorithm>

#include "Scripts/UnitContract.h"

namespace cw {

void Spinner::declare(TypeBuilder<Spinner>& t) {
    UnitContract::declare(t);
    UnitContract::declareCarrier(t);
    t.field("Marker", &Spinner::Marker).field("SpinnerGO", &Spinner::SpinnerGO);
}

void Spinner::awake() {
    UnitContract::awake(*this);
}
void Spinner::onEnable() {
    UnitContract::subscribe(*this);
}
void Spinner::onDisable() {
    UnitContract::unsubscribe(*this);
}
void Spinner::onTriggerEnter(Collider& other) {
    UnitContract::contact(*this, other);
}

void Spinner::Activate() {
    if (isSwitchOn) markerPoint = UnitContract::queryAt(Marker, unitLayer);
    if (!isSwitchOn || !markerPoint) {
        Stop();
        return;
    }
    UnitContract::show(Holder, true);
    UnitContract::setBool(animator, "Grab", true);
}

void Spinner::Grab() {
    UnitContract::playSound("ModSound1");
    if (Collider* held = markerPoint.get()) currentAngle = held->transform().rotation();
    if (GameObject* part = SpinnerGO.get()) currentAngleSpinner = part->transform().rotation();
    isRotate = true;
}

// A held object that is gone by now (taken by the collector in the frame of the activation)
// leaves nothing to release: the turn then ends with Stop, as an empty turn of the Rotator.
void Spinner::update() {
    UnitContract::startIfAsked(*this);
    if (!isRotate) return;
    if (time < 1) time += world().time().scaledDelta() * 4;
    time = std::clamp(time, 0.f, 1.f);
    const float turn = isRed ? -90.f : 90.f;
    rot = UnitContract::lerpAngle(currentAngle, currentAngle + turn, time);
    rotSpinner = UnitContract::lerpAngle(currentAngleSpinner, currentAngleSpinner + turn, time);
    if (GameObject* part = SpinnerGO.get()) part->transform().setRotation(rotSpinner);
    Collider* held = markerPoint.get();
    if (held) held->transform().setRotation(rot);
    if (time != 1) return;
    isRotate = false;
    time = 0;
    if (!held) {
        Stop();
        return;
    }
    UnitContract::setBool(animator, "Release", true);
    UnitContract::setBool(animator, "Grab", false);
}

void Spinner::Release() {
    UnitContract::release(*this, "ModSound4", false);
}
void Spinner::Stop() {
    UnitContract::stop(*this, {"Grab", "Release"});
}
void Spinner::Error() {
    isRotate = false;
}

void Spinner::Select() {
    UnitContract::show(select, true);
}
void Spinner::Deselect() {
    UnitContract::show(select, false);
}
void Spinner::SetCounter(int c) {
    UnitContract::setCounter(*this, c);
}
void Spinner::CounterError() {
    UnitContract::show(error, true);
}
void Spinner::Switch() {
    UnitContract::switchOnOff(*this);
}
void Spinner::ReversePolarity() {
    UnitContract::reversePolarity(*this);
}

}  // namespace cw
