#include "Scripts/Switcher.h"

#include "Scripts/UnitContract.h"

namespace cw {

namespace {

bool canSwitch(const GameObject& unit) {
    return unit.name() != "Generator" && unit.name() != "Collector" && unit.tag() != "BinaryCell";
}

}  // namespace

void Switcher::declare(TypeBuilder<Switcher>& t) {
    UnitContract::declare(t);
    t.field("Marker", &Switcher::Marker)
        .field("Holder", &Switcher::Holder)
        .event("SendSwitch", &Switcher::SendSwitch)
        .event("Release", &Switcher::Release);
}

void Switcher::awake() {
    UnitContract::awake(*this);
}
void Switcher::onEnable() {
    UnitContract::subscribe(*this);
}
void Switcher::onDisable() {
    UnitContract::unsubscribe(*this);
}
void Switcher::update() {
    UnitContract::startIfAsked(*this);
}
void Switcher::onTriggerEnter(Collider& other) {
    UnitContract::contact(*this, other);
}

void Switcher::Activate() {
    if (isSwitchOn) markerPoint = UnitContract::queryAt(Marker, unitLayer);
    Collider* found = isSwitchOn ? markerPoint.get() : nullptr;
    if (!found || !canSwitch(found->gameObject())) {
        Stop();
        return;
    }
    UnitContract::show(Holder, true);
    UnitContract::setBool(animator, "SendSwitch", true);
}

void Switcher::SendSwitch() {
    UnitContract::playSound("ModSound6");
    if (Collider* found = markerPoint.get()) found->gameObject().sendMessage("Switch");
}

void Switcher::Release() {}
void Switcher::Stop() {
    UnitContract::stop(*this, {"SendSwitch"});
}
void Switcher::Error() {}

void Switcher::Select() {
    UnitContract::show(select, true);
}
void Switcher::Deselect() {
    UnitContract::show(select, false);
}
void Switcher::SetCounter(int c) {
    UnitContract::setCounter(*this, c);
}
void Switcher::CounterError() {
    UnitContract::show(error, true);
}
void Switcher::Switch() {
    UnitContract::switchOnOff(*this);
}

}  // namespace cw
