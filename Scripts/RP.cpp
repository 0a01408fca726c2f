#include "Scripts/RP.h"

#include "Scripts/UnitKind.h"
#include "platform/core/Log.h"

namespace cw {

namespace {

// Kinds without a polarity of their own, and cells, are left alone.
bool hasPolarity(const GameObject& unit) {
    return unit.tag() != "BinaryCell" && !lacksPolarity(unit.name());
}

}  // namespace

void RP::Activate() {
    Collider* found = findAtMarker();
    if (found) Log::write("MarkerPoint " + found->gameObject().name());
    actOn(found && hasPolarity(found->gameObject()), "ReversePolarity");
}

void RP::ReversePolarity() {
    passOn("ModSound7", "ReversePolarity");
}

}  // namespace cw
