#pragma once
#include "Scripts/TutorialFrame.h"

namespace cw {

// The first lesson: put a unit on the marked position, press Play, watch the cells come in.
// Until a unit reaches the trigger area no play button can be hit and placed units cannot be
// moved; then only Play can.
class Tutorial_1 : public TutorialFrame<Tutorial_1> {
public:
    int PlayMenuLayer = mask({Layer::Button});
    Ref<GameObject> StopButton, PlayButton, StepPlayButton, SpeedX2Button, SpeedX4Button;

    static void declare(TypeBuilder<Tutorial_1>& t);

    void StartTutorial();
    void onTriggerEnter(Collider& other) override;
    void CheckTap1();
    void collected();
};

}  // namespace cw
