#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// Fits the camera on its object to tall phone screens: on a screen narrower than 3 : 4 the
// visible height becomes 3.7 × height / width, at least `leastSize` (half heights, in world
// units), so the 7.4 units of the board's width always show; wider screens keep the camera's
// own size. It fits again whenever the screen changes size (a window resized), so no button is
// ever cut off. It also asks for 60 frames a second and keeps the screen awake.
class CameraFitToScreen : public Component {
public:
    static constexpr float kNarrowest = 0.75f;  // width / height below which the fit applies
    static constexpr float kHalfWidth = 3.7f;

    float leastSize = 7;  // a level sets 8: its bars reach a little further up and down
    float scrH = 0, scrW = 0;
    float t = 0;
    float ratio = 0;

    static void declare(TypeBuilder<CameraFitToScreen>& t) {
        t.field("leastSize", &CameraFitToScreen::leastSize);
    }

    void awake() override;
    void update() override;

private:
    void fit();
    float ownSize_ = 0;  // the camera's size as the scene gave it
};

}  // namespace cw
