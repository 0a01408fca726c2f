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

// Reverses the polarity of the unit at its marker point (a Pusher, Rotator, Mover or
// Spinner); it has none of its own and moves nothing.
class RP : public Component {
public:
    // The unit contract (UnitContract.h).
    int unitLayer = mask({Layer::Unit});
    int collisionsLayer = kUnitCollisions;
    int counter = 0;
    Ref<TextLabel> counterLabel;
    Ref<Collider> markerPoint;
    Ref<GameObject> Standby, error, select;
    Ref<Animator> animator;
    bool isRed = true;
    bool isSwitchOn = true;
    bool isStart = false;
    // The RP's own.
    Ref<GameObject> Marker, Holder;

    static void declare(TypeBuilder<RP>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Activate();
    void Release();
    void Stop();
    void Error();
    void Select();
    void Deselect();
    void SetCounter(int c);
    void CounterError();
    void Switch();
    void ReversePolarity();  // the clip's event: passes the reversal on
};

}  // namespace cw
