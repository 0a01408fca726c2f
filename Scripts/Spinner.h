#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// Turns the object at its marker point a quarter turn about that object's own centre,
// clockwise when red, counter-clockwise when green; SpinnerGO turns along. The object keeps
// its position and is never attached.
class Spinner : public UnitBehaviour<Spinner> {
public:
    Ref<Collider> markerPoint;
    Ref<GameObject> Marker, SpinnerGO, Holder, Red, Green;
    bool isRotate = false;
    float currentAngle = 0;
    float currentAngleSpinner = 0;
    float time = 0;
    float rot = 0;
    float rotSpinner = 0;

    static constexpr Ending kEnding{{"Grab", "Release"}, true, "ModSound4", false};

    static void declare(TypeBuilder<Spinner>& t);

    void update() override;

    void Activate();
    void Grab();
    void Error() { isRotate = false; }
};

}  // namespace cw
