/*
 * Each late update copies this object's position and the grabber's into the line's two ends; if
 * either reference is empty, the line keeps its ends.
 */
#include "Scripts/HolderLine.h"

#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cw {

void HolderLine::declare(TypeBuilder<HolderLine>& t) {
    t.field("Grabber", &HolderLine::Grabber);
}

void HolderLine::awake() {
    lineRenderer = gameObject().getComponent<LineRenderer>();
    // Sets the ends already on waking.
    lateUpdate();
}

void HolderLine::lateUpdate() {
    LineRenderer* line = lineRenderer.get();
    GameObject* grabber = Grabber.get();
    if (!line || !grabber) return;
    line->start = transform().position();
    line->end = grabber->transform().position();
}

}  // namespace cw
