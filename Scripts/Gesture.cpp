#include "Scripts/Gesture.h"

#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

constexpr int kCarriedOrder = 7;  // above everything on the board
constexpr int kBoardOrder = 4;

Camera* mainCamera(World& world) {
    if (GameObject* cam = world.findWithTag("MainCamera"))
        if (auto* c = cam->getComponent<Camera>()) return c;
    return world.findFirst<Camera>();
}

}  // namespace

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

bool Gesture::isTap() const {
    return Tap1 && Tap2 && Tap1 == Tap2 && !carrying;
}

void Gesture::clearTaps() {
    Tap1 = nullptr;
    Tap2 = nullptr;
}

Gesture::SetDown Gesture::setDownTest(World& world, int gridMask, int occupantMask,
                                      OccupantAt where) {
    SetDown result;
    GameObject* carried = CurrentUnit.get();
    if (!carried) return result;
    // The carried object's own position: 0.25 above the pointer of the last follow step.
    const Vec2 held = carried->transform().position().xy();
    Pos = held;
    Collider* cell = query(world, Pos, gridMask);
    Tap2 = cell;
    if (!cell) return result;
    result.cell = cell->transform().position().xy();
    if (where == OccupantAt::CellCentre) Pos = result.cell;
    Tap2 = query(world, where == OccupantAt::CellCentre ? Pos : held, occupantMask);
    result.spot = Tap2 ? Spot::Occupied : Spot::Free;
    return result;
}

void Gesture::showCarried(GameObject& unit, bool carried) {
    if (auto* collider = unit.getComponent<Collider>()) collider->setEnabled(!carried);
    if (auto* group = unit.getComponent<SortingGroup>())
        group->order = carried ? kCarriedOrder : kBoardOrder;
}

void Gesture::follow(World& world) {
    Pos = pointerInWorld(world);
    if (GameObject* carried = CurrentUnit.get())
        carried->transform().setPosition({Pos.x, Pos.y + kLift, 0});
}

bool Gesture::movedPastThreshold(World& world) {
    Pos = pointerInWorld(world);
    return (Pos - StartPos).length() > kDragThreshold;
}

}  // namespace cw
