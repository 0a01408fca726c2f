#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Collider;
class GameObject;

// The one-time pointer of level 3 at the button that opens the hint view: shown the first
// time the level is ever opened (the store's "Level3_Tutorial" records that it was, as soon
// as it is shown), hidden by a tap on "HintMenu_button".
class Tut_Level3 : public Component {
public:
    int MainMenuLayer = mask({Layer::LevelMenu});
    Ref<Collider> Tap1;
    Vec2 Pos;
    Ref<GameObject> tut1;

    static void declare(TypeBuilder<Tut_Level3>& t);

    void awake() override;
    void update() override;
    void CheckTap1();
};

}  // namespace cw
