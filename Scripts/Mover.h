#pragma once
#include "Scripts/MarkedCarrier.h"

namespace cw {

// Drives itself in a straight line to its red or green target point (read once per trip),
// carrying what lay at its marker point when it set off.
class Mover : public MarkedCarrier<Mover> {
public:
    bool isMoving = false;
    Ref<GameObject> pointGizmo_Red, pointGizmo_Green;
    Vec3 newPos;

    static constexpr Ending kEnding{{"Grab", "Release"}, true};

    static void declare(TypeBuilder<Mover>& t);

    static constexpr bool Mover::*kInMotion = &Mover::isMoving;

    void Activate();
    void Grab() {
        takeAlong();
        isMoving = true;
    }
    void move();
};

}  // namespace cw
