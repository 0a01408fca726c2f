#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// Switches the unit at its marker point off, or back on, by sending it "Switch". It leaves
// the generator, the collector and cells alone.
class Switcher : public UnitBehaviour<Switcher> {
public:
    Ref<Collider> markerPoint;
    Ref<GameObject> Marker, Holder;

    static constexpr Ending kEnding{{"SendSwitch"}};

    Switcher() { unitLayer = mask({Layer::Unit}); }
    static void declare(TypeBuilder<Switcher>& t) {
        declareMessenger(t, "SendSwitch", &Switcher::SendSwitch);
    }

    void update() override { startIfAsked(); }

    void Activate();
    void SendSwitch();
};

}  // namespace cw
