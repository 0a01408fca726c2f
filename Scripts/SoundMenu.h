#pragma once
#include <string>
#include <vector>

#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Camera;
class Collider;
class GameObject;

// The in-game menu window, opened from the menu button (or Escape) on the selection and in a
// level. Open, it pauses the game and closes the other handlers' gate (`isGameOnPause`). Its two
// volume bars take a press or a finger sliding along them: each step collider ("0" to "10",
// tagged "SoundCollider" or "MusicCollider") that the finger enters stores and announces its
// step. "Ok_icon" closes the window; "Exit_icon" leaves the level (its board saved if no run has
// started) or, on the selection, ends the game; "Record_icon" asks the window to record the next
// run as a GIF (`Device::recordRequested`, as F12 does) and closes the window.
class SoundMenu : public Component {
public:
    static constexpr const char* kBarPictures = "sound_Bar";

    int InGameMenuLayer = mask({Layer::GameMenu});
    Ref<GameObject> SoundBar;
    Ref<GameObject> MusicBar;
    std::vector<std::string> sprites;  // picture v + 1 shows step v
    Ref<Collider> CurrentTap;          // the step collider of the last change
    Ref<Collider> Tap1;
    Vec2 Pos;
    bool _onExit = false;
    Ref<Camera> cam;
    float CurrentTimescale = 0;

    static void declare(TypeBuilder<SoundMenu>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void CheckTap1();
    void CheckTap2();
    void SetMusicVolume(int picture) { showPicture(MusicBar, picture); }
    void SetSoundVolume(int picture) { showPicture(SoundBar, picture); }

private:
    Collider* pointAt();
    void exit();
    void showPicture(Ref<GameObject>& bar, int picture);
};

}  // namespace cw
