#pragma once
#include "Scripts/MarkedCarrier.h"

namespace cw {

// Turns the object at its marker point a quarter turn about that object's own centre,
// clockwise when red, counter-clockwise when green; SpinnerGO turns along. The object keeps
// its position and is never attached.
class Spinner : public MarkedCarrier<Spinner> {
public:
    bool isRotate = false;
    Ref<GameObject> SpinnerGO;
    float currentAngle = 0;
    float currentAngleSpinner = 0;
    float time = 0;
    float rot = 0;
    float rotSpinner = 0;

    static constexpr Ending kEnding{{"Grab", "Release"}, true, "ModSound4", false};

    static void declare(TypeBuilder<Spinner>& t);

    static constexpr bool Spinner::*kInMotion = &Spinner::isRotate;

    void Activate();
    void Grab();
    void move();
};

}  // namespace cw
