#include "Scripts/RP.h"

#include "Scripts/UnitContract.h"
#include "platform/core/Log.h"

namespace cw {

namespace {

// Kinds without a polarity of their own, and cells, are left alone.
bool hasPolarity(const GameObject& unit) {
    const std::string& name = unit.name();
    return unit.tag() != "BinaryCell" && name != "RP" && name != "Switcher" && name != "Swapper";
}

}  // namespace

void RP::declare(TypeBuilder<RP>& t) {
    UnitContract::declare(t);
    t.field("Marker", &RP::Marker)
        .field("Holder", &RP::Holder)
        .event("ReversePolarity", &RP::ReversePolarity)
        .event("Release", &RP::Release);
}

void RP::awake() {
    UnitContract::awake(*this);
}
void RP::onEnable() {
    UnitContract::subscribe(*this);
}
void RP::onDisable() {
    UnitContract::unsubscribe(*this);
}
void RP::update() {
    UnitContract::startIfAsked(*this);
}
void RP::onTriggerEnter(Collider& other) {
    UnitContract::contact(*this, other);
}

void RP::Activate() {
    if (isSwitchOn) markerPoint = UnitContract::queryAt(Marker, unitLayer);
    Collider* found = isSwitchOn ? markerPoint.get() : nullptr;
    if (found) Log::write("MarkerPoint " + found->gameObject().name());
    if (!found || !hasPolarity(found->gameObject())) {
        Stop();
        return;
    }
    UnitContract::show(Holder, true);
    UnitContract::setBool(animator, "ReversePolarity", true);
}

void RP::ReversePolarity() {
    UnitContract::playSound("ModSound7");
    if (Collider* found = markerPoint.get()) found->gameObject().sendMessage("ReversePolarity");
}

void RP::Release() {}
void RP::Stop() {
    UnitContract::stop(*this, {"ReversePolarity"});
}
void RP::Error() {}

void RP::Select() {
    UnitContract::show(select, true);
}
void RP::Deselect() {
    UnitContract::show(select, false);
}
void RP::SetCounter(int c) {
    UnitContract::setCounter(*this, c);
}
void RP::CounterError() {
    UnitContract::show(error, true);
}
void RP::Switch() {
    UnitContract::switchOnOff(*this);
}

}  // namespace cw
