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

// Takes hold of what lies at one of its two marker points and carries it along the path of
// its clip: a push from MarkerPush when red, a pull from MarkerPull when green. The clip moves
// the grabber; the code picks the point, attaches the held object and puts it down.
class Pusher : public Component {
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
    // The Pusher's own.
    Ref<GameObject> MarkerPush, MarkerPull, Grabber, Holder, Red, Green;

    static void declare(TypeBuilder<Pusher>& t);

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
