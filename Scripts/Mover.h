#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Animator;
class Collider;
class GameObject;
class TextLabel;

// Drives itself in a straight line to its red or green target point (read once per trip),
// carrying what lay at its marker point when it set off.
class Mover : public Component {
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
    // The Mover's own.
    Ref<GameObject> Marker, pointGizmo_Red, pointGizmo_Green, Holder, Red, Green;
    Vec3 newPos;
    bool isMoving = false;

    static void declare(TypeBuilder<Mover>& t);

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
