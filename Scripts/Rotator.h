#pragma once
#include "Scripts/MarkedCarrier.h"

namespace cw {

// Turns itself a quarter turn on every activation, clockwise when red and counter-clockwise
// when green. What lies at its marker point is taken along the turn and put down on the
// position it reaches; with nothing there it turns empty-handed.
class Rotator : public MarkedCarrier<Rotator> {
public:
    bool isRotate = false;
    float currentAngle = 0;
    float time = 0;
    float rot = 0;

    static constexpr Ending kEnding{{"Grab", "Release"}, true, "ModSound3"};

    static constexpr bool Rotator::*kInMotion = &Rotator::isRotate;

    void Activate();
    void Grab();
    void move();
};

}  // namespace cw
