#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Collider;
class GameObject;
class World;

// The level screen's menu buttons on layer 14: the hint view and back, buying a hint, the reset
// to an empty board, and the in-game menu. It sits on the game manager's object and is on only
// while a level shows; each switch-on reads the level anew.
class MainMenu : public Component {
public:
    int MainMenuLayer = mask({Layer::LevelMenu});
    int CurrentLevel = 0;
    Ref<Collider> Tap1;
    Vec2 Pos;
    Ref<GameObject> MainCamera;

    static void declare(TypeBuilder<MainMenu>& t);
    // The level menu of the game manager, if there is one.
    static MainMenu* find(World& world);

    void onEnable() override;
    void update() override;

private:
    void press();
};

}  // namespace cw
