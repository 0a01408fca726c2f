#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// Turns itself a quarter turn on every activation, clockwise when red and counter-clockwise
// when green. What lies at its marker point is taken along the turn and put down on the
// position it reaches; with nothing there it turns empty-handed.
class Rotator : public UnitBehaviour<Rotator> {
public:
    Ref<Collider> markerPoint;
    Ref<GameObject> Marker, Holder, Red, Green;
    bool isRotate = false;
    float currentAngle = 0;
    float time = 0;
    float rot = 0;

    static constexpr Ending kEnding{{"Grab", "Release"}, true, "ModSound3"};

    static void declare(TypeBuilder<Rotator>& t);

    void update() override;

    void Activate();
    void Grab();
    void Error() { isRotate = false; }
};

}  // namespace cw
