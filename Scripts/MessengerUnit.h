#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// What the kinds that pass a message on to the unit at their one marker point share (RP,
// Switcher), as a base of that kind alone. They look for units only, their clip's parameter
// names the event that passes the message on, and their Release does nothing. A kind gives
// its `kPassing` and which units it `accepts`.
template <class Self>
class MessengerUnit : public UnitBehaviour<Self> {
public:
    // The clip's parameter (and event), the sound it plays and the message it passes on.
    struct Passing {
        const char* parameter;
        const char* sound;
        const char* message;
    };

    Ref<Collider> markerPoint;
    Ref<GameObject> Marker, Holder;

    static constexpr typename UnitBehaviour<Self>::Ending kEnding{{Self::kPassing.parameter}};

    MessengerUnit() { this->unitLayer = mask({Layer::Unit}); }

    static void declare(TypeBuilder<Self>& t) {
        UnitBehaviour<Self>::declareHolding(t);
        t.field("Marker", &Self::Marker).event(Self::kPassing.parameter, &Self::PassOn);
    }

    void update() override { this->startIfAsked(); }

    // The clip starts when the marker finds a unit the kind acts on.
    void Activate() {
        Collider* found = this->findAtMarker();
        this->actOn(found && Self::accepts(found->gameObject()), Self::kPassing.parameter);
    }

    // The clip's event.
    void PassOn() { this->passOn(Self::kPassing.sound, Self::kPassing.message); }
};

}  // namespace cw
