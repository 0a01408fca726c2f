/*
 * Activate gives actOn a verdict on whatever findAtMarker returned, along with the name
 * SendSwitch, the method that passes "Switch" on.
 */
#include "Scripts/Switcher.h"

namespace cw {

namespace {

bool canSwitch(const GameObject& unit) {
    return unit.name() != "Generator" && unit.name() != "Collector" && unit.tag() != "BinaryCell";
}

}  // namespace

void Switcher::Activate() {
    Collider* found = findAtMarker();
    actOn(found && canSwitch(found->gameObject()), "SendSwitch");
}

void Switcher::SendSwitch() {
    passOn("ModSound6", "Switch");
}

}  // namespace cw
