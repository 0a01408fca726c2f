#include "Scripts/Rotator.h"

#include <algorithm>

#include "Scripts/UnitContract.h"

namespace cw {

void Rotator::declare(TypeBuilder<Rotator>& t) {
    UnitContract::declare(t);
    UnitContract::declareCarrier(t);
    t.field("Marker", &Rotator::Marker);
}

void Rotator::awake() {
    UnitContract::awake(*this);
}
void Rotator::onEnable() {
    UnitContract::subscribe(*this);
}
void Rotator::onDisable() {
    UnitContract::unsubscribe(*this);
}
void Rotator::onTriggerEnter(Collider& other) {
    UnitContract::contact(*this, other);
}

void Rotator::Activate() {
    if (!isSwitchOn) {
        Stop();
        return;
    }
    markerPoint = UnitContract::queryAt(Marker, unitLayer);
    if (markerPoint) {
        UnitContract::show(Holder, true);
        UnitContract::setBool(animator, "Grab", true);
        return;
    }
    currentAngle = transform().rotation();
    isRotate = true;
}

// The held object turns about the Rotator's centre as its child.
void Rotator::Grab() {
    UnitContract::playSound("ModSound2");
    if (Collider* held = markerPoint.get()) held->gameObject().transform().setParent(&transform());
    currentAngle = transform().rotation();
    isRotate = true;
}

void Rotator::update() {
    UnitContract::startIfAsked(*this);
    if (!isRotate) return;
    if (time < 1) time += world().time().scaledDelta() * 4;
    time = std::clamp(time, 0.f, 1.f);
    rot = UnitContract::lerpAngle(currentAngle, currentAngle + (isRed ? -90.f : 90.f), time);
    transform().setRotation(rot);
    if (time != 1) return;
    isRotate = false;
    time = 0;
    if (!markerPoint) {
        Stop();
        return;
    }
    UnitContract::setBool(animator, "Release", true);
    UnitContract::setBool(animator, "Grab", false);
}

void Rotator::Release() {
    UnitContract::release(*this, "ModSound3", true);
}
void Rotator::Stop() {
    UnitContract::stop(*this, {"Grab", "Release"});
}
void Rotator::Error() {
    isRotate = false;
}

void Rotator::Select() {
    UnitContract::show(select, true);
}
void Rotator::Deselect() {
    UnitContract::show(select, false);
}
void Rotator::SetCounter(int c) {
    UnitContract::setCounter(*this, c);
}
void Rotator::CounterError() {
    UnitContract::show(error, true);
}
void Rotator::Switch() {
    UnitContract::switchOnOff(*this);
}
void Rotator::ReversePolarity() {
    UnitContract::reversePolarity(*this);
}

}  // namespace cw
