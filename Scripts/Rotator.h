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

// Turns itself a quarter turn on every activation, clockwise when red and counter-clockwise
// when green. What lies at its marker point is taken along the turn and put down on the
// position it reaches; with nothing there it turns empty-handed.
class Rotator : public Component {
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
    // The Rotator's own.
    Ref<GameObject> Marker, Holder, Red, Green;
    bool isRotate = false;
    float currentAngle = 0;
    float time = 0;
    float rot = 0;

    static void declare(TypeBuilder<Rotator>& t);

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
