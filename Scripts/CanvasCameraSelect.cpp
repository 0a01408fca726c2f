#include "Scripts/CanvasCameraSelect.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

void CanvasCameraSelect::onEnable() {
    auto* canvas = gameObject().getComponent<Canvas>();
    if (!canvas) return;
    canvas->worldCamera = Camera::showing(world());
    canvas->lateUpdate();  // stand there now, not one step late
}

}  // namespace cw
