#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace cw {

struct Device;
class World;

// Draws a sprite from content/Sprites by name, centred on its object, rotated and scaled
// with it. Its world size is the picture's size at 100 SVG units per world unit.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color;
    int order = 0;  // within its sorting group; higher draws later
    static void declare(TypeBuilder<SpriteRenderer>& t) {
        t.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("order", &SpriteRenderer::order);
    }
};

// Gives the object and its descendants one drawing order against everything else: all
// renderers below it sort by this order first, then by their own.
class SortingGroup : public Component {
public:
    int order = 0;
    static void declare(TypeBuilder<SortingGroup>& t) { t.field("order", &SortingGroup::order); }
};

// A straight line between two world points.
class LineRenderer : public Component {
public:
    Vec3 start;
    Vec3 end;
    float width = 0.05f;
    Color color;
    int order = 0;
    static void declare(TypeBuilder<LineRenderer>& t) {
        t.field("start", &LineRenderer::start)
            .field("end", &LineRenderer::end)
            .field("width", &LineRenderer::width)
            .field("color", &LineRenderer::color)
            .field("order", &LineRenderer::order);
    }
};

// A text label centred on its object; size is the height of a line in world units.
class TextLabel : public Component {
public:
    std::string text;
    float size = 0.4f;
    Color color;
    int order = 0;
    float maxWidth = 0;  // world units; a wider text is drawn smaller to fit (0: no limit)
    static void declare(TypeBuilder<TextLabel>& t) {
        t.field("text", &TextLabel::text)
            .field("size", &TextLabel::size)
            .field("color", &TextLabel::color)
            .field("order", &TextLabel::order)
            .field("maxWidth", &TextLabel::maxWidth);
    }
};

// An orthographic camera looking along +z from its object's position. The enabled flag
// says whether it draws; the screen shows the last enabled camera found.
class Camera : public Component {
public:
    float orthographicSize = 7;  // half the visible height, in world units
    Color background = Color::bytes(26, 33, 38);
    static void declare(TypeBuilder<Camera>& t) {
        t.field("orthographicSize", &Camera::orthographicSize)
            .field("background", &Camera::background);
    }
    // The camera showing the screen: the last enabled one on an active object, or none.
    static Camera* showing(const World& world);
    // A screen pixel (origin top left) to the world point under it.
    Vec2 screenToWorld(Vec2 pixel, const Device& device) const;
    Vec2 worldToScreen(Vec2 world, const Device& device) const;
};

// Screen-space UI: the object follows its camera, so its children stay where they are on the
// screen whichever place the camera shows. No camera: it stays where it is.
class Canvas : public Component {
public:
    Ref<Camera> worldCamera;
    static void declare(TypeBuilder<Canvas>& t) { t.field("worldCamera", &Canvas::worldCamera); }
    void lateUpdate() override;
};

void registerRenderComponents();

}  // namespace cw
