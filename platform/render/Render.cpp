/*
 * Converts between screen pixels and world points for an orthographic camera, picks the camera to
 * show, keeps a canvas on its camera and registers the render components.
 */
#include "platform/render/Render.h"

#include "platform/core/World.h"

namespace cw {

Vec2 Camera::screenToWorld(Vec2 pixel, const Device& device) const {
    // The height alone sets the scale for both axes: at size 7 and 1400 pixels, one pixel is 0.01
    // units. Screen y grows downwards, so its offset is subtracted and row 0 lands 7 units above
    // the centre.
    const float unitsPerPixel = 2 * orthographicSize / static_cast<float>(device.screenHeight);
    const Vec3 centre = transform().position();
    return {centre.x + (pixel.x - device.screenWidth * 0.5f) * unitsPerPixel,
            centre.y - (pixel.y - device.screenHeight * 0.5f) * unitsPerPixel};
}

Vec2 Camera::worldToScreen(Vec2 world, const Device& device) const {
    const float pixelsPerUnit = static_cast<float>(device.screenHeight) / (2 * orthographicSize);
    const Vec3 centre = transform().position();
    return {device.screenWidth * 0.5f + (world.x - centre.x) * pixelsPerUnit,
            device.screenHeight * 0.5f - (world.y - centre.y) * pixelsPerUnit};
}

Camera* Camera::showing(const World& world) {
    Camera* shown = nullptr;
    for (Camera* c : world.findAll<Camera>())
        if (c->enabled()) shown = c;
    return shown;
}

void Canvas::lateUpdate() {
    if (!worldCamera) return;
    const Vec3 eye = worldCamera->transform().position();
    const Vec3 here = transform().position();
    // Keeps its own z, so following never changes the canvas's depth.
    transform().setPosition({eye.x, eye.y, here.z});
}

void registerRenderComponents() {
    // One type stands for all six, as they are added together; a repeated call does nothing.
    if (Registry::has<SpriteRenderer>()) return;
    Registry::add<SpriteRenderer>("SpriteRenderer");
    Registry::add<SortingGroup>("SortingGroup");
    Registry::add<LineRenderer>("LineRenderer");
    Registry::add<TextLabel>("TextLabel");
    Registry::add<Camera>("Camera");
    Registry::add<Canvas>("Canvas");
}

}  // namespace cw
