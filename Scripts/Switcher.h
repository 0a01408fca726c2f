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

// Switches the unit at its marker point off, or back on, by sending it "Switch". It leaves
// the generator, the collector and cells alone.
class Switcher : public Component {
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
    // The Switcher's own.
    Ref<GameObject> Marker, Holder;

    static void declare(TypeBuilder<Switcher>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Activate();
    void SendSwitch();
    void Release();
    void Stop();
    void Error();
    void Select();
    void Deselect();
    void SetCounter(int c);
    void CounterError();
    void Switch();
};

}  // namespace cw
