#pragma once
#include "Scripts/Gesture.h"
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class GameObject;

// The older editor for two kinds, Pusher and Rotator, in one controller (the scene
// "Sandbox"): a press on an icon makes a unit and carries it at once, a drag carries a placed
// unit, a release sets it into the board cell under it, throws a new one away over a unit or an
// obstacle and sends a moved one home, and destroys it anywhere else; a tap selects a unit. It
// numbers nothing, plays no sound, keeps no palette count, and has no input gate. One unmasked
// query decides a release, by the tag of what lies under the unit.
class Controls : public Component {
public:
    int Layers = mask({Layer::Icon, Layer::BoardCell, Layer::Unit});
    TemplatePtr PusherPrefab, RotatorPrefab;
    Ref<GameObject> CurrentSelected;
    Gesture gesture;        // `CurrentUnit` is the unit in hand; carrying is `onDrop`
    bool iconDrop = false;  // the unit in hand is new, from an icon

    static void declare(TypeBuilder<Controls>& t);

    void update() override;

    void CheckTap1();
    void CheckTap2();
    bool beginCarry();

private:
    void takeFromIcon(const std::string& icon);
    void Select(GameObject& unit);
    void DropUnit();
};

}  // namespace cw
