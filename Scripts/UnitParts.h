#pragma once
#include "Scripts/LineRendererSwapper.h"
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

// Turns a swap point to the fixed world angle its keeper holds it at, as the keeper would after
// this frame's updates, so that a sign turned now keeps its angle on the board.
inline void keepPointUpright(GameObject& point) {
    if (auto* keeper = point.getComponent<LineRendererSwapper>())
        point.transform().setRotation(static_cast<float>(keeper->rot));
}

}  // namespace cw
