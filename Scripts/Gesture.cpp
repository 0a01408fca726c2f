/*
 * Keeps the state of one pointer gesture and works out where a carried unit would land. press and
 * release store the collider under the pointer in Tap1 and Tap2, and follow moves CurrentUnit
 * along with the pointer. spotFor judges the landing both for the coloured marker and for
 * setDownTest, so the two agree for the same target and position. The carried unit's collider has
 * to be off meanwhile, which showCarried sees to.
 */
#include "Scripts/Gesture.h"

#include "Scripts/UnitContract.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

constexpr int kCarriedOrder = 7;  // above everything on the board
constexpr int kBoardOrder = 4;
constexpr Color kTakes{0.24f, 0.86f, 0.52f, 0.35f};
constexpr Color kRefuses{0.95f, 0.3f, 0.3f, 0.45f};

// A tagged object without a Camera also leads to the fallback, the first camera found.
Camera* mainCamera(World& world) {
    if (GameObject* cam = world.findWithTag("MainCamera"))
        if (auto* c = cam->getComponent<Camera>()) return c;
    return world.findFirst<Camera>();
}

}  // namespace

// With no camera the result stays in pixels.
Vec2 Gesture::pointerInWorld(World& world) {
    const Vec2 pixel = world.get<Input>().pointer.position;
    Camera* camera = mainCamera(world);
    return camera ? camera->screenToWorld(pixel, world.device()) : pixel;
}

Collider* Gesture::query(World& world, Vec2 point, int mask) {
    return world.get<Physics>().query(point, mask);
}

Collider* Gesture::press(World& world, int mask) {
    Pos = pointerInWorld(world);
    Tap1 = query(world, Pos, mask);
    return Tap1.get();
}

Collider* Gesture::release(World& world, int mask) {
    Pos = pointerInWorld(world);
    Tap2 = query(world, Pos, mask);
    return Tap2.get();
}

// Two empty hits would compare equal as well, hence the tests for null.
bool Gesture::isTap() const {
    return Tap1 && Tap2 && Tap1 == Tap2 && !carrying;
}

void Gesture::clearTaps() {
    Tap1 = nullptr;
    Tap2 = nullptr;
}

// Looks for a cell under `held`, then for an occupant. With `held` at (2.3, 4.1) over a cell at
// (2, 4), CellCentre looks at (2, 4) and Carried at (2.3, 4.1). `lastHit` ends as the occupant, or
// null when the cell is free or there is no cell.
Gesture::SetDown Gesture::spotFor(World& world, Vec2 held, const Target& target,
                                  Ref<Collider>& lastHit) {
    SetDown result;
    Collider* cell = query(world, held, target.gridMask);
    lastHit = cell;
    if (!cell) return result;
    result.cell = cell->transform().position().xy();
    const Vec2 at = target.where == OccupantAt::CellCentre ? result.cell : held;
    lastHit = query(world, at, target.occupantMask);
    result.spot = lastHit ? Spot::Occupied : Spot::Free;
    return result;
}

Gesture::SetDown Gesture::setDownTest(World& world, int gridMask, int occupantMask,
                                      OccupantAt where) {
    GameObject* carried = CurrentUnit.get();
    if (!carried) return {};
    // The carried object's own position: where it rides over the pointer of the last follow.
    const Vec2 held = carried->transform().position().xy();
    // Overwrites Tap2 with the occupant or null, so the collider found at the release is gone
    // afterwards.
    const SetDown result = spotFor(world, held, {gridMask, occupantMask, where}, Tap2);
    Pos = result.spot == Spot::OffBoard || where == OccupantAt::Carried ? held : result.cell;
    return result;
}

void Gesture::showTarget(World& world, const Target& target) {
    GameObject* carried = CurrentUnit.get();
    // A local hit, so that the preview leaves Tap2 alone.
    Ref<Collider> hit;
    const SetDown down =
        carried ? spotFor(world, carried->transform().position().xy(), target, hit) : SetDown{};
    if (down.spot == Spot::OffBoard) return hideTarget();
    if (!DropTarget) {
        static const char* kTemplate = "Prefabs/DropTarget";
        if (TemplatePtr t = UnitContract::loadTemplate(world, kTemplate))
            DropTarget = &world.instantiate(*t);
    }
    GameObject* shown = DropTarget.get();
    if (!shown) return;
    shown->transform().setPosition({down.cell.x, down.cell.y, 0});
    if (auto* sprite = shown->getComponent<SpriteRenderer>())
        sprite->color = down.spot == Spot::Free ? kTakes : kRefuses;
}

void Gesture::hideTarget() {
    if (GameObject* shown = DropTarget.get()) shown->destroy();
    DropTarget = nullptr;
}

float Gesture::lift(World& world) {
    return world.get<Input>().pointer.touch ? kLift : 0.f;
}

// Pixels run from 0 up to but not including the size: at width 800, 799 is inside and 800 is
// outside.
bool Gesture::pointerOutside(World& world) {
    const Vec2 p = world.get<Input>().pointer.position;
    const Device& screen = world.device();
    return p.x < 0 || p.y < 0 || p.x >= static_cast<float>(screen.screenWidth) ||
           p.y >= static_cast<float>(screen.screenHeight);
}

// With its collider off, the carried unit is not found as the occupant of its own target cell.
void Gesture::showCarried(GameObject& unit, bool carried) {
    if (auto* collider = unit.getComponent<Collider>()) collider->setEnabled(!carried);
    if (auto* group = unit.getComponent<SortingGroup>())
        group->order = carried ? kCarriedOrder : kBoardOrder;
}

void Gesture::follow(World& world) {
    Pos = pointerInWorld(world);
    if (GameObject* carried = CurrentUnit.get())
        carried->transform().setPosition({Pos.x, Pos.y + lift(world), 0});
}

// The move must exceed the threshold, not just reach it; the distance is measured from StartPos in
// world units, and Pos is updated on the way.
bool Gesture::movedPastThreshold(World& world) {
    Pos = pointerInWorld(world);
    return (Pos - StartPos).length() > kDragThreshold;
}

}  // namespace cw
