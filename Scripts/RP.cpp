#include "Scripts/RP.h"

#include "Scripts/UnitKind.h"
#include "platform/core/Log.h"

namespace cw {

// Kinds without a polarity of their own, and cells, are left alone; whatever the marker
// found is logged.
bool RP::accepts(const GameObject& unit) {
    Log::write("MarkerPoint " + unit.name());
    return unit.tag() != "BinaryCell" && !lacksPolarity(unit.name());
}

}  // namespace cw
