#pragma once
#include "Scripts/Mover.h"
#include "Scripts/Pusher.h"
#include "Scripts/RP.h"
#include "Scripts/Rotator.h"
#include "Scripts/Spinner.h"
#include "Scripts/Swapper.h"
#include "Scripts/Switcher.h"
#include "platform/core/GameObject.h"

namespace cw {

// The seven unit kinds share fields by name (`counter`, `isRed`) but no base class; this
// reaches the kind component of a unit, whichever it is, with one generic call.
template <class F>
bool visitUnitKind(GameObject& unit, F&& f) {
    return [&]<class... Kinds>() {
        return ([&] {
            if (auto* c = unit.getComponent<Kinds>()) {
                f(*c);
                return true;
            }
            return false;
        }() || ...);
    }.template operator()<Pusher, Rotator, Mover, Spinner, RP, Switcher, Swapper>();
}

// The unit's polarity (red when it has none to speak of).
inline bool unitIsRed(GameObject& unit) {
    bool red = true;
    visitUnitKind(unit, [&](auto& kind) { red = kind.isRed; });
    return red;
}

// The sequence number the unit shows.
inline int unitCounter(GameObject& unit) {
    int counter = 0;
    visitUnitKind(unit, [&](auto& kind) { counter = kind.counter; });
    return counter;
}

}  // namespace cw
