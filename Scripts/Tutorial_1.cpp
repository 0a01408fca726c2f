/*
 * Leads through three overlays: StartTutorial locks the play buttons and camera drag, a contact
 * unlocks Play, a tap on it clears the second overlay, and enough collected cells bring the third.
 */
#include "Scripts/Tutorial_1.h"

#include <array>

#include "Scripts/Drag.h"
#include "Scripts/ProgressBar.h"

namespace cw {

void Tutorial_1::declare(TypeBuilder<Tutorial_1>& t) {
    declareFrame(t, 3);
    t.field("PlayMenuLayer", &Tutorial_1::PlayMenuLayer);
}

void Tutorial_1::StartTutorial() {
    show(tut1, true);
    // The order must match kPlayButtons, as both are walked by one index.
    const std::array<Ref<GameObject>*, 5> fields{&StopButton, &PlayButton, &StepPlayButton,
                                                 &SpeedX2Button, &SpeedX4Button};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *fields[i] = world().findByName(TutorialParts::kPlayButtons[i]);
        if (GameObject* button = fields[i]->get())
            TutorialParts::switchComponent(button->getComponent<Collider>(), false);
    }
    switchOnCamera<Drag>(false);
}

// Every contact opens the ready-to-play stage again, also after the run has started.
void Tutorial_1::onTriggerEnter(Collider&) {
    show(tut1, false);
    // Only Play is unlocked here; the other four buttons stay as they are.
    if (GameObject* play = PlayButton.get())
        TutorialParts::switchComponent(play->getComponent<Collider>(), true);
    show(tut2, true);
}

void Tutorial_1::CheckTap1() {
    tap(PlayMenuLayer);
    if (tapped("Play_button")) show(tut2, false);
}

void Tutorial_1::collected() {
    // The count rises by one per call, so equality holds just once.
    if (CollectCount == ProgressBar::kCellsToSolve) show(tut3, true);
}

}  // namespace cw
