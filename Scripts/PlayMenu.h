#pragma once
#include <string>

#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Collider;
class GameObject;

// The run buttons under the board, and the level-complete button: Play, step by step, the two
// faster speeds (time scales 3 and 4.5), Stop (reloads the scene, which restores the board
// saved when the first run started), and the completion tap. Lives on the main camera object,
// beside the sequencer it starts.
class PlayMenu : public Component {
public:
    int PlayMenuLayer = mask({Layer::Button});
    Ref<Collider> Tap1;
    Vec2 Pos;
    Ref<GameObject> MenuIcons;  // the current play bar, set by the bar itself
    bool _play = false;         // a run has started in this scene

    static void declare(TypeBuilder<PlayMenu>& t);

    void update() override;

    void CheckTap1();
    // What a tap on the button of that name does (the keyboard's way in).
    void press(const std::string& button);
    // A continuous run, started as the Play button starts one.
    void startRun() { runStart(&PlayMenu::PlayIcons, "Play"); }
    void PlayIcons();
    void StepPlayIcons();
    void SpeedX2Icons();
    void SpeedX4Icons();

private:
    void runStart(void (PlayMenu::*icons)(), const char* message);
    void showMode(float timeScale, int highlight);
    void stop();
    void completeLevel();
};

}  // namespace cw
