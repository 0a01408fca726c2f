#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backends/sdl/Assets.h"
#include "platform/backends/sdl/SpriteTextures.h"
#include "platform/backends/sdl/TextPainter.h"
#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace cw {
class Camera;
class Component;
class ComponentType;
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
//
// The leading sprites and labels that were the same last frame (the backgrounds, the board's
// cells) are kept drawn in a layer, so a frame copies them at once instead of blending each.
class SceneRenderer {
public:
    // Loads every sprite (of the density given) and the font; throws AssetError naming a
    // missing or broken file.
    SceneRenderer(SDL_Renderer* renderer, const AssetPaths& assets,
                  SpriteDensity density = kFullDensity);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Fills the renderer's whole output; the last enabled camera decides what shows.
    void draw(const World& world);
    // As draw, but only when the picture differs from the one this renderer drew last, or the
    // output may have lost it; returns whether it drew. When nothing the picture is made of
    // changed (no transform, nothing come, gone or switched, no sprite, text, colour, size or
    // order, the same screen), the picture is not even composed.
    bool drawIfChanged(const World& world, bool outputLost);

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

    // What drawing a sprite or a label depends on; all empty for one that draws nothing.
    struct DrawKey {
        const Sprite* picture = nullptr;
        std::string text;
        int textSize = 0;
        float x = 0, y = 0, width = 0, height = 0;
        Color color{0, 0, 0, 0};
        float angle = 0;
        int flip = 0;
        friend bool operator==(const DrawKey&, const DrawKey&) = default;
    };
    // A line in screen pixels.
    struct LineKey {
        Vec2 from, to;
        float halfWidth = 0;
        Color color;
        friend bool operator==(const LineKey&, const LineKey&) = default;
    };
    // A sprite, label or line as it shows this frame; no texture and no line when it draws
    // nothing.
    struct Placed {
        SDL_Texture* texture = nullptr;
        DrawKey key;
        bool straight = false;  // blitted as it is, unturned and unstretched
        std::optional<LineKey> line;
        bool isLine() const { return line.has_value(); }
        bool sameLook(const Placed& other) const { return key == other.key && line == other.line; }
    };
    // Everything a frame shows, in drawing order.
    struct Picture {
        Vec2 screen;
        Color background;
        std::vector<Placed> items;
        bool sameLook(const Picture& other) const;
    };

    enum class Kind { Other, Sprite, Line, Label, Group, Camera };
    Kind kindOf(const Component& c) const;
    std::optional<int> drawingOrder(const Component& c) const;

    // A component's own values that its drawing depends on (its transform aside): a line's
    // ends and width, a label's size, a camera's size and background, colours and orders.
    struct Look {
        Color color{0, 0, 0, 0};
        Vec3 from, to;
        float size = 0;
        int order = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    // The look of a sprite, line, label, sorting group or camera, and the name of the sprite's
    // picture or the label's text.
    static Look lookOf(const Component& c, Kind kind, std::string_view& name);
    // A component as it looked when the last picture was composed.
    struct Seen {
        const Component* component;
        Kind kind;
        std::string name;
        Look look;
        bool matches() const;
    };
    // What the last picture was composed from: while all of it is as it was, so is the picture.
    struct Sources {
        const World* world = nullptr;
        Vec2 screen;
        std::uint64_t transformChanges = 0;
        std::uint64_t structureChanges = 0;
        std::vector<Seen> seen;  // the camera, the sorting groups and everything that draws
    };
    bool unchanged(const World& world) const;
    void see(const Component& c, Kind kind);

    Picture compose(const World& world);
    void render(const Picture& picture);
    // What draws, in drawing order, and the camera that shows it (null for none); the sorting
    // groups, the camera and what draws are seen on the way.
    std::vector<Item> collect(const World& world, const Camera*& showing);
    std::size_t drawLeading(const std::vector<Placed>& items, Color background);
    void clear(Color background);
    void rebuildLayer(const std::vector<Placed>& leading, std::size_t count, Color background);
    Placed place(const Component& component, const View& view);
    std::optional<Placed> place(const SpriteRenderer& sprite, const View& view);
    std::optional<Placed> place(const TextLabel& label, const View& view);
    std::optional<Placed> place(const LineRenderer& line, const View& view);
    void blit(const Placed& placed);
    void drawLine(const LineKey& line);
    bool offScreen(Vec2 centre, float radius) const;

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextPainter text_;
    Vec2 screen_;
    SDL_Texture* layer_ = nullptr;
    std::vector<DrawKey> layerKeys_;  // the sprites drawn in the layer, in order
    Color layerBackground_;
    std::vector<DrawKey> previousKeys_;
    std::optional<Picture> drawn_;  // what drawIfChanged drew last
    Sources sources_;               // what compose composed last from
    mutable std::unordered_map<const ComponentType*, Kind> kinds_;
};

}  // namespace cw::sdl
