#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// Reverses the polarity of the unit at its marker point (a Pusher, Rotator, Mover or
// Spinner); it has none of its own and moves nothing.
class RP : public UnitBehaviour<RP> {
public:
    Ref<Collider> markerPoint;
    Ref<GameObject> Marker, Holder;

    static constexpr Ending kEnding{{"ReversePolarity"}};

    RP() { unitLayer = mask({Layer::Unit}); }
    static void declare(TypeBuilder<RP>& t) {
        declareMessenger(t, "ReversePolarity", &RP::ReversePolarity);
    }

    void update() override { startIfAsked(); }

    void Activate();
    void ReversePolarity();  // the clip's event: passes the reversal on
};

}  // namespace cw
