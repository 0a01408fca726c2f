#include "Scripts/Pusher.h"

#include "Scripts/UnitContract.h"

namespace cw {

void Pusher::declare(TypeBuilder<Pusher>& t) {
    UnitContract::declare(t);
    UnitContract::declareCarrier(t);
    t.field("MarkerPush", &Pusher::MarkerPush)
        .field("MarkerPull", &Pusher::MarkerPull)
        .field("Grabber", &Pusher::Grabber);
}

void Pusher::awake() {
    UnitContract::awake(*this);
}
void Pusher::onEnable() {
    UnitContract::subscribe(*this);
}
void Pusher::onDisable() {
    UnitContract::unsubscribe(*this);
}
void Pusher::update() {
    UnitContract::startIfAsked(*this);
}
void Pusher::onTriggerEnter(Collider& other) {
    UnitContract::contact(*this, other);
}

void Pusher::Activate() {
    if (isSwitchOn) markerPoint = UnitContract::queryAt(isRed ? MarkerPush : MarkerPull, unitLayer);
    if (!isSwitchOn || !markerPoint) {
        Stop();
        return;
    }
    UnitContract::show(Holder, true);
    UnitContract::setBool(animator, isRed ? "Push" : "Pull", true);
    UnitContract::playSound("ModSound3");
}

void Pusher::Grab() {
    UnitContract::playSound("ModSound2");
    Collider* held = markerPoint.get();
    GameObject* grabber = Grabber.get();
    if (held && grabber) held->gameObject().transform().setParent(&grabber->transform());
}

void Pusher::Release() {
    UnitContract::release(*this, nullptr, true);
}
void Pusher::Stop() {
    UnitContract::stop(*this, {"Push", "Pull"});
}

// Frozen where it is, arm and load alike.
void Pusher::Error() {
    if (Animator* a = animator.get()) a->speed = 0;
}

void Pusher::Select() {
    UnitContract::show(select, true);
}
void Pusher::Deselect() {
    UnitContract::show(select, false);
}
void Pusher::SetCounter(int c) {
    UnitContract::setCounter(*this, c);
}
void Pusher::CounterError() {
    UnitContract::show(error, true);
}
void Pusher::Switch() {
    UnitContract::switchOnOff(*this);
}
void Pusher::ReversePolarity() {
    UnitContract::reversePolarity(*this);
}

}  // namespace cw
