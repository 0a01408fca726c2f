#pragma once
#include <array>
#include <string_view>

#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/Layer.h"
#include "Scripts/SaveLoad.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace cw {

// What the tutorials share, free of any one lesson.
namespace TutorialParts {

// The five run buttons of the play bar, in the order the lessons switch them.
inline constexpr std::array<const char*, 5> kPlayButtons{
    "Stop_button", "Play_button", "StepPlay_button", "SpeedX2_button", "SpeedX4_button"};

// Deletes the saved board of the level: its 63 position keys.
void eraseSavedBoard(World& world, int level);
// Pos ← the pointer in world units; the collider there on the mask's layers, or null.
Collider* tap(World& world, Vec2& Pos, int mask);
// The collider was hit and its object bears that name.
bool hitNamed(const Ref<Collider>& hit, std::string_view name);
// The `index`-th collider of the object (its trigger areas, counted from 0), or null.
Collider* area(GameObject& object, int index);
// Switches the collider of the active object of that name; no such object, no effect.
void switchCollider(World& world, std::string_view name, bool on);
void switchComponent(Component* component, bool on);

}  // namespace TutorialParts

// The frame of a tutorial level, shared by Tutorial_1, Tutorial_2 and Tutorial_3: the main
// camera and level number found at creation, presses passed to the lesson's CheckTap1 while no
// fade or pause holds input, collected cells counted, and the level's saved board erased
// whenever the tutorial is switched off (so a tutorial level always restarts from the board
// it is built with). The overlays `tut1` … are children of the tutorial object, hidden until
// shown. The trigger areas are its colliders, on the layer no press query sees; only units
// touch them (the game's contact rules), not the board cells they lie on.
template <class Self>
class TutorialFrame : public Component {
public:
    Ref<Collider> Tap1;
    Vec2 Pos;
    Ref<GameObject> MC;
    int LevelCounter = 0;
    int CollectCount = 0;
    Ref<GameObject> tut1, tut2, tut3, tut4, tut5, tut6, tut7, tut8, tut9;

    void awake() override {
        MC = world().findWithTag("MainCamera");
        LevelCounter = SaveLoad::currentLevel(world());
    }
    void update() override {
        if (world().template get<Input>().pointer.pressed && !GameManager::isGameOnPause &&
            !GameManager::_onFade)
            self().CheckTap1();
    }
    void onEnable() override { EventManager::onCollect.subscribe<&TutorialFrame::Collect>(this); }
    void onDisable() override {
        TutorialParts::eraseSavedBoard(world(), LevelCounter);
        EventManager::onCollect.unsubscribe<&TutorialFrame::Collect>(this);
    }
    void Collect() {
        ++CollectCount;
        self().collected();
    }

protected:
    // The frame's fields, with the first `overlays` of `tut1` … `tut9`.
    static void declareFrame(TypeBuilder<Self>& t, int overlays) {
        using Overlay = Ref<GameObject>;
        static constexpr std::array<std::pair<const char*, Overlay TutorialFrame::*>, 9> kOverlays{
            {{"tut1", &TutorialFrame::tut1},
             {"tut2", &TutorialFrame::tut2},
             {"tut3", &TutorialFrame::tut3},
             {"tut4", &TutorialFrame::tut4},
             {"tut5", &TutorialFrame::tut5},
             {"tut6", &TutorialFrame::tut6},
             {"tut7", &TutorialFrame::tut7},
             {"tut8", &TutorialFrame::tut8},
             {"tut9", &TutorialFrame::tut9}}};
        t.message("StartTutorial", &Self::StartTutorial);
        for (int i = 0; i < overlays; ++i)
            t.template field<Overlay>(kOverlays[static_cast<std::size_t>(i)].first,
                                      kOverlays[static_cast<std::size_t>(i)].second);
    }

    static void show(const Ref<GameObject>& overlay, bool shown) {
        if (GameObject* o = overlay.get()) o->setActive(shown);
    }
    void tap(int mask) { Tap1 = TutorialParts::tap(world(), Pos, mask); }
    bool tapped(std::string_view name) const { return TutorialParts::hitNamed(Tap1, name); }
    void switchArea(int index, bool on) {
        TutorialParts::switchComponent(TutorialParts::area(gameObject(), index), on);
    }
    template <class C>
    void switchOnCamera(bool on) {
        TutorialParts::switchComponent(MC ? MC->getComponent<C>() : nullptr, on);
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace cw
