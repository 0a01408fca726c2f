#pragma once
#include <utility>
#include <vector>

#include "platform/backends/sdl/Assets.h"
#include "platform/backends/sdl/SpriteTextures.h"
#include "platform/backends/sdl/TextPainter.h"
#include "platform/core/Math.h"

struct SDL_Renderer;

namespace cw {
class Camera;
class Component;
class LineRenderer;
class SpriteRenderer;
class TextLabel;
class World;
}  // namespace cw

namespace cw::sdl {

// Draws a world as its camera sees it onto an SDL renderer: the window's and the headless
// screenshot's alike, so both show the same picture.
//
// Drawing order: renderers sort by their sorting group's order first (nested groups each sort
// inside their parent group), then by their own order; ties go by object creation order.
class SceneRenderer {
public:
    // Loads every sprite and the font; throws AssetError naming a missing or broken file.
    SceneRenderer(SDL_Renderer* renderer, const AssetPaths& assets);

    // Fills the renderer's whole output; the last enabled camera decides what shows.
    void draw(const World& world);

private:
    // World units to output pixels for one camera.
    struct View {
        Vec2 centre;
        float pixelsPerUnit;
        Vec2 halfScreen;
        Vec2 toScreen(Vec2 world) const {
            return {halfScreen.x + (world.x - centre.x) * pixelsPerUnit,
                    halfScreen.y - (world.y - centre.y) * pixelsPerUnit};
        }
    };
    using SortKey = std::vector<std::pair<int, int>>;
    struct Item {
        SortKey key;
        const Component* component;
    };

    std::vector<Item> collect(const World& world) const;
    void drawItem(const Component& component, const View& view);
    void drawSprite(const SpriteRenderer& sprite, const View& view);
    void drawLine(const LineRenderer& line, const View& view);
    void drawText(const TextLabel& label, const View& view);
    bool offScreen(Vec2 centre, float radius) const;

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextPainter text_;
    Vec2 screen_;
};

}  // namespace cw::sdl
