#pragma once
#include <string>

#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Animator;
class Collider;
class GameObject;
class TextLabel;

// Exchanges at once whatever units stand on its two swap points; a unit arriving on an
// arrow point takes the arrow's rotation. A cell on either point is an error that halts the
// run. The points keep their board positions whatever happens to the Swapper
// (LineRendererSwapper).
class Swapper : public Component {
public:
    // The unit contract (UnitContract.h).
    int unitLayer = kUnitTargets;
    int collisionsLayer = kUnitCollisions;
    int counter = 0;
    Ref<TextLabel> counterLabel;
    Ref<Collider> markerPoint1, markerPoint2;
    Ref<GameObject> Standby, error, select;
    Ref<Animator> animator;
    bool isRed = true;
    bool isSwitchOn = true;
    bool isStart = false;
    // The Swapper's own.
    Ref<GameObject> PointOne, PointTwo, PointOneSprite, PointTwoSprite;
    std::string spriteDot = "sprites_55";
    std::string spriteArrow = "sprites_56";

    static void declare(TypeBuilder<Swapper>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;

    void Activate();
    void Stop();
    void Error();
    void Select();
    void Deselect();
    void SetCounter(int c);
    void CounterError();
    void Switch();

private:
    bool pointsPlaced() const;
    void moveTo(const Ref<Collider>& found, const Ref<GameObject>& point,
                const Ref<GameObject>& sign) const;
};

}  // namespace cw
