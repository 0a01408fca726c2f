#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// Moves the level's camera between the playing board and the hint board behind a short fade
// (the "FadeToHint" and "FadeToMainGame" clips, on unscaled time). While the camera moves,
// editing, the play controls and the level menu are off and the game stands still; at the hint
// board it stays still, so a run in progress is frozen while hints are viewed, and coming back
// gives back the speed it had.
class Cam : public Component {
public:
    bool _error = false;   // a run stopped on an error in this scene
    bool _onPlay = false;  // a run was started in this scene
    Ref<GameObject> FadeCanvas;
    float CurrentTimeScale = 0;
    bool _onPause = false;  // the hint board is (being) shown

    static void declare(TypeBuilder<Cam>& t);

    void onEnable() override;
    void onDisable() override;

    void MoveToHint();
    void MoveToGame();
    void FadeStart();
    void MoveCamToHintMenu();
    void MoveCamToMainGame();
    void FadeFinish();
    void isPlaying() { _onPlay = true; }
    void ErrorStop() { _error = true; }

private:
    void startMove(const char* trigger);
    void moveTo(float x, int red, int green, int blue);
};

}  // namespace cw
