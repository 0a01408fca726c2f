#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// Drives itself in a straight line to its red or green target point (read once per trip),
// carrying what lay at its marker point when it set off.
class Mover : public UnitBehaviour<Mover> {
public:
    Ref<Collider> markerPoint;
    Ref<GameObject> Marker, pointGizmo_Red, pointGizmo_Green, Holder, Red, Green;
    Vec3 newPos;
    bool isMoving = false;

    static constexpr Ending kEnding{{"Grab", "Release"}, true};

    static void declare(TypeBuilder<Mover>& t);

    void update() override;

    void Activate();
    void Grab();
    void Error() { isMoving = false; }
};

}  // namespace cw
