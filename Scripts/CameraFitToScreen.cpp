/*
 * Sets the camera's half height from the screen's shape, once on waking and again when update sees
 * a size other than the last one measured.
 */
#include "Scripts/CameraFitToScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

void CameraFitToScreen::awake() {
    World& w = world();
    w.time().targetFrameRate = 60;
    // Must come before fit(), which may overwrite the size.
    if (auto* camera = gameObject().getComponent<Camera>()) ownSize_ = camera->orthographicSize;
    fit();
    w.device().keepAwake = true;
}

void CameraFitToScreen::update() {
    const Device& screen = world().device();
    if (static_cast<float>(screen.screenWidth) != scrW ||
        static_cast<float>(screen.screenHeight) != scrH)
        fit();
}

void CameraFitToScreen::fit() {
    const Device& screen = world().device();
    scrH = static_cast<float>(screen.screenHeight);
    scrW = static_cast<float>(screen.screenWidth);
    ratio = scrH > 0 ? scrW / scrH : 1;
    auto* camera = gameObject().getComponent<Camera>();
    if (!camera) return;
    if (ratio < kNarrowest) {
        // A screen of 900 by 1600 gives 3.7 × 1600 / 900, about 6.58, which a leastSize of 7
        // raises to 7.
        t = std::max(kHalfWidth * scrH / scrW, leastSize);
        camera->orthographicSize = t;
    } else {
        camera->orthographicSize = ownSize_;
    }
}

}  // namespace cw
