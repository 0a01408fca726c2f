/*
 * Undoes in lateUpdate whatever the parent did to the point during the frame: onEnable stores the
 * world position as the anchor, and lateUpdate writes that and the angle back before drawLine
 * reads the position.
 */
#include "Scripts/LineRendererSwapper.h"

#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cw {

void LineRendererSwapper::keepUpright(GameObject& point) {
    if (auto* keeper = point.getComponent<LineRendererSwapper>())
        point.transform().setRotation(static_cast<float>(keeper->rot));
}

void LineRendererSwapper::declare(TypeBuilder<LineRendererSwapper>& t) {
    t.field("rot", &LineRendererSwapper::rot).field("isHint", &LineRendererSwapper::isHint);
}

void LineRendererSwapper::onEnable() {
    lineRenderer = gameObject().getComponent<LineRenderer>();
    Transform* up = transform().parent();
    parent = up ? &up->gameObject() : nullptr;
    drawLine();
    pos2 = transform().position().xy();
}

void LineRendererSwapper::start() {
    // The flag is settled before the onEnable call below, whose line is then the last one drawn
    // while the point stays enabled, since lateUpdate leaves a hint at once.
    if (parent && parent->tag() == "Hint") isHint = true;
    onEnable();
}

void LineRendererSwapper::lateUpdate() {
    if (isHint) return;
    transform().setRotation(static_cast<float>(rot));
    transform().setPosition({pos2.x, pos2.y, 0});
    drawLine();
}

void LineRendererSwapper::drawLine() {
    LineRenderer* line = lineRenderer.get();
    GameObject* up = parent.get();
    if (!line || !up) return;
    line->start = transform().position();
    line->end = up->transform().position();
}

}  // namespace cw
