#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// What the carrying kinds with one marker point share (Rotator, Mover, Spinner), as a base of
// that kind alone: the marker, the holder, the polarity markers, and a motion that runs
// frame by frame while the kind's flag `kInMotion` is up and that a halt stops. Each kind
// keeps its own motion (`move`).
template <class Self>
class MarkedCarrier : public UnitBehaviour<Self> {
public:
    Ref<Collider> markerPoint;
    Ref<GameObject> Marker, Holder, Red, Green;

    // The carrier's contract with its marker; a kind with fields of its own adds them.
    static void declare(TypeBuilder<Self>& t) {
        UnitBehaviour<Self>::declareCarrier(t);
        t.field("Marker", &Self::Marker);
    }

    void update() override {
        this->startIfAsked();
        if (self().*Self::kInMotion) self().move();
    }

    void Error() { self().*Self::kInMotion = false; }

protected:
    // The clip's grab for the kinds that carry what they hold as their child.
    void takeAlong() {
        UnitContract::playSound("ModSound2");
        if (Collider* held = markerPoint.get())
            held->gameObject().transform().setParent(&this->transform());
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace cw
