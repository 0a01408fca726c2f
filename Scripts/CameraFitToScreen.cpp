#include "Scripts/CameraFitToScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

void CameraFitToScreen::awake() {
    World& w = world();
    w.time().targetFrameRate = 60;
    scrH = static_cast<float>(w.device().screenHeight);
    scrW = static_cast<float>(w.device().screenWidth);
    ratio = scrH > 0 ? scrW / scrH : 1;
    if (ratio < kNarrowest) {
        t = std::max(kHalfWidth * scrH / scrW, kLeastSize);
        if (auto* camera = gameObject().getComponent<Camera>()) camera->orthographicSize = t;
    }
    w.device().keepAwake = true;
}

}  // namespace cw
