#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Animator;
class Collider;
class GameObject;
class TextLabel;

// Turns the object at its marker point a quarter turn about that object's own centre,
// clockwise when red, counter-clockwise when green; SpinnerGO turns along. The object keeps
// its position and is never attached.
class Spinner : public Component {
public:
    // The unit contract (UnitContract.h).
    int unitLayer = kUnitTargets;
    int collisionsLayer = kUnitCollisions;
    int counter = 0;
    Ref<TextLabel> counterLabel;
    Ref<Collider> markerPoint;
    Ref<GameObject> Standby, error, select;
    Ref<Animator> animator;
    bool isRed = true;
    bool isSwitchOn = true;
    bool isStart = false;
    // The Spinner's own.
    Ref<GameObject> Marker, SpinnerGO, Holder, Red, Green;
    bool isRotate = false;
    float currentAngle = 0;
    float currentAngleSpinner = 0;
    float time = 0;
    float rot = 0;
    float rotSpinner = 0;

    static void declare(TypeBuilder<Spinner>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Activate();
    void Grab();
    void Release();
    void Stop();
    void Error();
    void Select();
    void Deselect();
    void SetCounter(int c);
    void CounterError();
    void Switch();
    void ReversePolarity();
};

}  // namespace cw
