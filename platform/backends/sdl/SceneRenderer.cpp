/*
 * Draws a world in two stages: compose() collects the visible components in drawing order and
 * places them in screen pixels, and render() puts that picture on the renderer. drawIfChanged()
 * saves work by first comparing what the last picture was made from, then the new picture with the
 * one drawn. Within render(), leading sprites and labels that stayed the same since the last
 * render are kept in a texture, the layer, and copied in one go. compose() sets the screen size
 * that placing relies on.
 */
#include "platform/backends/sdl/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw::sdl {

namespace {

Uint8 channel(float c) {
    // Clamped before scaling so that 1.2 gives 255 rather than wrapping; 0.5 gives 127.5, which
    // rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.f, 1.f) * 255));
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void tint(SDL_Texture* texture, Color c) {
    // These settings stay on the texture, and items may share one, so they are set again before
    // each blit.
    SDL_SetTextureColorMod(texture, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(texture, channel(c.a));
}

// The window's own pixel layout, so that copying the layer there needs no conversion; a
// renderer without a window draws onto a surface of ARGB8888 pixels.
Uint32 outputFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : 0;
    return format != SDL_PIXELFORMAT_UNKNOWN ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

// The length of the run two key lists share from their start.
template <class Key>
std::size_t sharedStart(const std::vector<Key>& a, const std::vector<Key>& b) {
    // Stops at the end of the shorter list: A B C against A B D E gives 2.
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const AssetPaths& assets,
                             SpriteDensity density)
    : renderer_(renderer),
      sprites_(renderer, assets.root / density.folder, density.pixelsPerUnit),
      text_(renderer, assets.font()) {}

SceneRenderer::~SceneRenderer() {
    if (layer_) SDL_DestroyTexture(layer_);
}

// Every component of the scene is looked at every frame: its class is told once per type.
SceneRenderer::Kind SceneRenderer::kindOf(const Component& c) const {
    // A new type is entered as Other and corrected below, so a class that draws nothing also pays
    // for the casts just once.
    auto [it, added] = kinds_.try_emplace(&c.type(), Kind::Other);
    if (added) {
        if (dynamic_cast<const SpriteRenderer*>(&c))
            it->second = Kind::Sprite;
        else if (dynamic_cast<const LineRenderer*>(&c))
            it->second = Kind::Line;
        else if (dynamic_cast<const TextLabel*>(&c))
            it->second = Kind::Label;
        else if (dynamic_cast<const SortingGroup*>(&c))
            it->second = Kind::Group;
        else if (dynamic_cast<const Camera*>(&c))
            it->second = Kind::Camera;
    }
    return it->second;
}

// The drawing order of a sprite, line or label; none for anything else.
std::optional<int> SceneRenderer::drawingOrder(const Component& c) const {
    // The kind was found by dynamic_cast, which is what makes the static casts here and in
    // lookOf() valid.
    switch (kindOf(c)) {
        case Kind::Sprite:
            return static_cast<const SpriteRenderer&>(c).order;
        case Kind::Line:
            return static_cast<const LineRenderer&>(c).order;
        case Kind::Label:
            return static_cast<const TextLabel&>(c).order;
        default:
            return std::nullopt;
    }
}

SceneRenderer::Look SceneRenderer::lookOf(const Component& c, Kind kind, std::string_view& name) {
    // The name is a view into the component's own string, so comparing a frame copies no text. It
    // holds only while that string is unchanged; see() makes a copy to keep.
    name = {};
    switch (kind) {
        case Kind::Sprite: {
            const auto& sprite = static_cast<const SpriteRenderer&>(c);
            name = sprite.sprite;
            return {sprite.color, {}, {}, 0, sprite.order};
        }
        case Kind::Label: {
            const auto& label = static_cast<const TextLabel&>(c);
            name = label.text;
            return {label.color, {}, {}, label.size, label.order};
        }
        case Kind::Line: {
            const auto& line = static_cast<const LineRenderer&>(c);
            return {line.color, line.start, line.end, line.width, line.order};
        }
        case Kind::Group:
            return {{0, 0, 0, 0}, {}, {}, 0, static_cast<const SortingGroup&>(c).order};
        case Kind::Camera: {
            const auto& camera = static_cast<const Camera&>(c);
            return {camera.background, {}, {}, camera.orthographicSize, 0};
        }
        // Drawing order and text or sprite name do not apply to other kinds, which give an empty
        // look.
        default:
            return {};
    }
}

bool SceneRenderer::Seen::matches() const {
    std::string_view now;
    return lookOf(*component, kind, now) == look && now == name;
}

void SceneRenderer::see(const Component& c, Kind kind) {
    std::string_view name;
    const Look look = lookOf(c, kind, name);
    sources_.seen.push_back({&c, kind, std::string(name), look});
}

// The counters come first: while they hold, every component seen is still there to look at.
bool SceneRenderer::unchanged(const World& world) const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return sources_.world == &world &&
           sources_.screen == Vec2{static_cast<float>(width), static_cast<float>(height)} &&
           sources_.transformChanges == world.transformChanges() &&
           sources_.structureChanges == world.structureChanges() &&
           std::ranges::all_of(sources_.seen, &Seen::matches);
}

std::vector<SceneRenderer::Item> SceneRenderer::collect(const World& world,
                                                        const Camera*& showing) {
    // Cleared first, so a world without a usable camera gives null.
    showing = nullptr;  // the last enabled camera of an active object
    const auto& objects = world.objects();
    struct Group {
        const SortingGroup* group;
        int rank;  // its object's place in creation order
    };
    // One pass over every component: the groups (an object's first), the camera, what draws.
    std::unordered_map<const GameObject*, Group> groups;
    std::vector<Item> items;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const GameObject& object = *objects[i];
        const bool active = object.activeInHierarchy();
        for (const auto& component : object.components()) {
            const Kind kind = kindOf(*component);
            // Groups are taken before the active test, even when disabled; whether a group is
            // enabled is asked when the keys are built. An object's second group is ignored but
            // still recorded as seen.
            if (kind == Kind::Group && !component->removed()) {
                groups.try_emplace(&object, Group{static_cast<const SortingGroup*>(component.get()),
                                                  static_cast<int>(i)});
                see(*component, kind);
            }
            if (!active || !component->enabled() || component->removed()) continue;
            // Later cameras overwrite earlier ones.
            if (kind == Kind::Camera) showing = static_cast<const Camera*>(component.get());
            if (const std::optional<int> order = drawingOrder(*component)) {
                // The key starts as the item's own order and its object's place in the world, so
                // equal orders draw in creation order.
                items.push_back({SortKey{{*order, static_cast<int>(i)}}, component.get()});
                see(*component, kind);
            }
        }
    }
    if (showing) see(*showing, Kind::Camera);
    // Outermost group first: each group sorts as one entry among its parent's.
    if (!groups.empty())
        for (Item& item : items)
            for (const Transform* t = &item.component->transform(); t; t = t->parent())
                if (auto it = groups.find(&t->gameObject());
                    it != groups.end() && it->second.group->enabled())
                    item.key.insert(item.key.begin(), {it->second.group->order, it->second.rank});
    // Two drawing components of one object with the same order have equal keys; a stable sort
    // keeps them in component order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    return items;
}

bool SceneRenderer::Picture::sameLook(const Picture& other) const {
    // Both ends of both lists are given, so pictures with different item counts are unequal.
    return screen == other.screen && background == other.background &&
           std::equal(items.begin(), items.end(), other.items.begin(), other.items.end(),
                      [](const Placed& a, const Placed& b) { return a.sameLook(b); });
}

void SceneRenderer::draw(const World& world) {
    render(compose(world));
    // No record is kept of this frame, so a later drawIfChanged() cannot mistake an older picture
    // for what is on the output.
    drawn_.reset();
}

bool SceneRenderer::drawIfChanged(const World& world, bool outputLost) {
    // A game waiting for the player changes nothing it shows, frame after frame.
    if (!outputLost && drawn_ && unchanged(world)) return false;
    Picture picture = compose(world);
    // The sources can change while the picture does not, as when a sprite moves about off screen.
    // compose() has already recorded the new sources, so the next call can stop at the cheaper
    // test above.
    if (!outputLost && drawn_ && drawn_->sameLook(picture)) return false;
    render(picture);
    drawn_ = std::move(picture);
    return true;
}

// Places everything the showing camera sees, in drawing order. The textures it uses are kept
// for the next frame; the others go.
SceneRenderer::Picture SceneRenderer::compose(const World& world) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Set before anything is placed, because offScreen() tests against it.
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    sources_.world = &world;
    sources_.screen = screen_;
    sources_.transformChanges = world.transformChanges();
    sources_.structureChanges = world.structureChanges();
    // Emptied before collect() fills it again, so it describes this frame alone.
    sources_.seen.clear();
    const Camera* camera = nullptr;
    const std::vector<Item> items = collect(world, camera);
    Picture picture{screen_, camera ? camera->background : Color{0, 0, 0, 1}, {}};
    // Without a camera, or with a size of zero or less, the picture is just a background; this
    // also keeps the division below from a zero divisor.
    if (camera && camera->orthographicSize > 0 && height > 0) {
        // The camera size is half the visible height: 1920 pixels at size 6 give 1920 / 12 = 160
        // pixels a unit.
        const View view{camera->transform().position().xy(),
                        static_cast<float>(height) / (2 * camera->orthographicSize),
                        screen_ * 0.5f};
        for (const Item& item : items) picture.items.push_back(place(*item.component, view));
    }
    // Comes after the last placement, since placing is what marks a texture as used; render()
    // still needs those textures afterwards.
    sprites_.endFrame();
    text_.endFrame();
    return picture;
}

void SceneRenderer::render(const Picture& picture) {
    // rebuildLayer() sizes the layer from this, so it must match the picture being drawn.
    screen_ = picture.screen;
    if (picture.items.empty()) {
        clear(picture.background);
        return;
    }
    // Starts at the first line. From there on items are drawn directly, since a line may lie
    // between sprites and the order must hold.
    for (std::size_t i = drawLeading(picture.items, picture.background); i < picture.items.size();
         ++i) {
        const Placed& placed = picture.items[i];
        if (placed.isLine())
            drawLine(*placed.line);
        else
            blit(placed);
    }
}

// Clears with the background and draws the sprites and labels before the first line, from the
// layer where it holds them; returns how many items that covered.
std::size_t SceneRenderer::drawLeading(const std::vector<Placed>& items, Color background) {
    std::vector<Placed> leading;
    for (const Placed& item : items) {
        if (item.isLine()) break;
        leading.push_back(item);
    }
    std::vector<DrawKey> keys;
    for (const Placed& placed : leading) keys.push_back(placed.key);
    // Counts the items unchanged from the start: A B C after A B D gives 2, so A and B belong in
    // the layer and C is drawn on top.
    const std::size_t steady = sharedStart(keys, previousKeys_);
    // Replaced only after the comparison above; from here on it holds this frame's keys.
    previousKeys_ = std::move(keys);
    // The layer serves only if it holds exactly the steady items on the same background. With
    // three unchanging sprites, the first render draws them directly, the second builds the layer
    // and the third just copies it.
    const bool layerHolds = layer_ && layerKeys_.size() == steady &&
                            sharedStart(layerKeys_, previousKeys_) == steady &&
                            layerBackground_ == background;
    if (!layerHolds) rebuildLayer(leading, steady, background);
    // No keys means no usable layer, whether nothing was steady or building it failed; the loop
    // below then draws all the leading items.
    if (layerKeys_.empty()) {
        clear(background);
    } else {
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    }
    for (std::size_t i = layerKeys_.size(); i < leading.size(); ++i) blit(leading[i]);
    return leading.size();
}

void SceneRenderer::clear(Color background) {
    // The background's own alpha is ignored, which keeps the output and the layer opaque.
    SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g),
                           channel(background.b), 255);
    SDL_RenderClear(renderer_);
}

// Draws the background and the first count sprites into the layer; with none, or where the
// renderer cannot draw into a texture, there is no layer.
void SceneRenderer::rebuildLayer(const std::vector<Placed>& leading, std::size_t count,
                                 Color background) {
    // Emptied first, so any early return below reads as "no layer" to drawLeading().
    layerKeys_.clear();
    const int width = static_cast<int>(screen_.x), height = static_cast<int>(screen_.y);
    int layerWidth = 0, layerHeight = 0;
    if (layer_) SDL_QueryTexture(layer_, nullptr, nullptr, &layerWidth, &layerHeight);
    // A texture of the right size is kept and painted over; a wrong size or an empty run discards
    // it.
    if (layer_ && (count == 0 || layerWidth != width || layerHeight != height)) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
    }
    if (count == 0 || !SDL_RenderTargetSupported(renderer_)) return;
    if (!layer_) {
        layer_ = SDL_CreateTexture(renderer_, outputFormat(renderer_), SDL_TEXTUREACCESS_TARGET,
                                   width, height);
        if (!layer_) return;
        // Opaque throughout, so the layer is copied rather than blended.
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return;
    clear(background);
    for (std::size_t i = 0; i < count; ++i) {
        blit(leading[i]);
        // Added along with the blit, so the number of keys equals the number of items painted.
        layerKeys_.push_back(leading[i].key);
    }
    layerBackground_ = background;
    // Back to the real output; otherwise the rest of the frame would land in the layer.
    SDL_SetRenderTarget(renderer_, nullptr);
}

SceneRenderer::Placed SceneRenderer::place(const Component& component, const View& view) {
    // collect() passes on only sprites, lines and labels, so what is neither of the first two is a
    // label.
    std::optional<Placed> placed;
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(&component))
        placed = place(*sprite, view);
    else if (auto* line = dynamic_cast<const LineRenderer*>(&component))
        placed = place(*line, view);
    else
        placed = place(static_cast<const TextLabel&>(component), view);
    // An item with nothing to show keeps its slot as an empty entry, which blit() skips; it does
    // not end the leading run.
    return placed.value_or(Placed{});
}

bool SceneRenderer::offScreen(Vec2 centre, float radius) const {
    // Treats the item as a circle; one that just touches an edge still counts as visible.
    return centre.x + radius < 0 || centre.y + radius < 0 || centre.x - radius > screen_.x ||
           centre.y - radius > screen_.y;
}

std::optional<SceneRenderer::Placed> SceneRenderer::place(const SpriteRenderer& sprite,
                                                          const View& view) {
    const Sprite* picture = sprites_.find(sprite.sprite);
    if (!picture || sprite.color.a <= 0) return std::nullopt;
    const Transform& t = sprite.transform();
    const Vec3 scale = t.lossyScale();
    // Whole pixel sizes, so that the software renderer can blit a resampled picture 1:1.
    const int w =
        static_cast<int>(std::lround(picture->width * std::fabs(scale.x) * view.pixelsPerUnit));
    const int h =
        static_cast<int>(std::lround(picture->height * std::fabs(scale.y) * view.pixelsPerUnit));
    const Vec2 centre = view.toScreen(t.position().xy());
    // Half of width plus height is at least half the diagonal, so the circle covers the sprite at
    // any angle: 30 x 40 gives 35 against 25. Testing before the texture is requested avoids
    // making one for a sprite that is not seen.
    if (w < 1 || h < 1 || offScreen(centre, 0.5f * (w + h))) return std::nullopt;
    SDL_Texture* texture = sprites_.texture(*picture, w, h);
    if (!texture) return std::nullopt;
    // The size above uses absolute scales, so a negative scale is carried here as mirroring.
    const int flip =
        (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    const float angle = t.rotation();
    DrawKey key{
        picture,      {},    0,   centre.x - w / 2.f, centre.y - h / 2.f, float(w), float(h),
        sprite.color, angle, flip};
    // Unturned and unmirrored sprites take the plain copy in blit().
    return Placed{texture, std::move(key), angle == 0 && flip == 0};
}

void SceneRenderer::blit(const Placed& placed) {
    if (!placed.texture) return;
    const DrawKey& key = placed.key;
    tint(placed.texture, key.color);
    const SDL_FRect box{key.x, key.y, key.width, key.height};
    if (placed.straight) {
        SDL_RenderCopyF(renderer_, placed.texture, nullptr, &box);
        return;
    }
    // Screen y grows downwards, so a counter-clockwise world turn is a negative SDL angle.
    SDL_RenderCopyExF(renderer_, placed.texture, nullptr, &box, -key.angle, nullptr,
                      static_cast<SDL_RendererFlip>(key.flip));
}

// A line that draws nothing is still a line: it ends the run of leading sprites.
std::optional<SceneRenderer::Placed> SceneRenderer::place(const LineRenderer& line,
                                                          const View& view) {
    // The end points go straight to the view, without the object's transform. A width of 0.1 at
    // 160 pixels a unit gives a half width of 8.
    Placed placed;
    placed.line = LineKey{view.toScreen(line.start.xy()), view.toScreen(line.end.xy()),
                          0.5f * line.width * view.pixelsPerUnit, line.color};
    return placed;
}

void SceneRenderer::drawLine(const LineKey& line) {
    const Vec2 a = line.from;
    const Vec2 b = line.to;
    const Vec2 along = b - a;
    const float length = along.length();
    const float halfWidth = line.halfWidth;
    // Zero length must stop here, since the next step divides by it.
    if (length <= 0 || halfWidth <= 0 || line.color.a <= 0) return;
    // The line's direction turned a quarter and cut to half the width: from (0, 0) to (10, 0) with
    // half width 2 it is (0, 2), so the corners lie 2 pixels to either side.
    const Vec2 side = Vec2{-along.y, along.x} * (halfWidth / length);
    const SDL_Color colour = toSdl(line.color);
    const std::array<Vec2, 4> corners{a + side, b + side, b - side, a - side};
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < corners.size(); ++i)
        vertices[i] = {{corners[i].x, corners[i].y}, colour, {0, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2 fill the rectangle.
    const int quad[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), 4, quad, 6);
}

std::optional<SceneRenderer::Placed> SceneRenderer::place(const TextLabel& label,
                                                          const View& view) {
    const Transform& t = label.transform();
    const Vec3 scale = t.lossyScale();
    const float lineHeight = label.size * std::fabs(scale.y) * view.pixelsPerUnit;
    // This also turns away a vertical scale of zero, by which the widths below are divided.
    if (label.color.a <= 0 || lineHeight < 1) return std::nullopt;
    const int textSize = static_cast<int>(std::lround(lineHeight));
    const TextTexture* text = text_.paint(label.text, textSize);
    if (!text) return std::nullopt;
    // The texture is made at the nearest whole pixel size; scale it to the exact one.
    float fit = lineHeight / std::round(lineHeight);
    // A limit of zero or less means the text may be as wide as it likes.
    const float widthLimit = label.maxWidth * std::fabs(scale.x) * view.pixelsPerUnit;
    // The texture was made for the vertical scale, so its width is corrected by the ratio of the
    // two. At a line height of 40.4 the text is painted at 40 and fit is 1.01; 300 pixels become
    // 303. With a limit of 202, fit drops to about 0.673, which shrinks the height as well.
    const float natural = text->width * fit * std::fabs(scale.x) / std::fabs(scale.y);
    if (widthLimit > 0 && natural > widthLimit) fit *= widthLimit / natural;
    const float w = text->width * fit * std::fabs(scale.x) / std::fabs(scale.y);
    const float h = text->height * fit;
    const Vec2 centre = view.toScreen(t.position().xy());
    if (offScreen(centre, 0.5f * (w + h))) return std::nullopt;
    // With no sprite to name, the text and its pixel size identify the picture. Mirroring is 0, as
    // negative scales were made positive above.
    DrawKey key{nullptr, label.text, textSize,    centre.x - w / 2, centre.y - h / 2,
                w,       h,          label.color, t.rotation(),     0};
    return Placed{text->texture, std::move(key), false};
}

}  // namespace cw::sdl
