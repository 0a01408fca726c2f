/*
 * Helpers through which the lessons read taps and switch colliders. Their lookups may yield null
 * and switchComponent ignores null, so callers can chain them without tests of their own.
 */
#include "Scripts/TutorialFrame.h"

#include "Scripts/BoardRecord.h"
#include "Scripts/Gesture.h"
#include "platform/store/Store.h"

namespace cw {

namespace TutorialParts {

void eraseSavedBoard(World& world, int level) {
    Store& store = world.get<Store>();
    // These ranges match the board positions that TutorialBuilder accepts, so each possible cell's
    // key is removed.
    for (int x = 1; x <= 7; ++x)
        for (int y = 3; y <= 11; ++y) store.remove(BoardRecord::key(level, x, y));
}

Collider* tap(World& world, Vec2& Pos, int mask) {
    // Pos is updated even when the query then hits nothing.
    Pos = Gesture::pointerInWorld(world);
    return Gesture::query(world, Pos, mask);
}

bool hitNamed(const Ref<Collider>& hit, std::string_view name) {
    return hit && hit->gameObject().name() == name;
}

Collider* area(GameObject& object, int index) {
    const auto areas = object.getComponents<Collider>();
    // A negative index is rejected before the cast, which would turn it into a huge one.
    return index >= 0 && index < static_cast<int>(areas.size())
               ? areas[static_cast<std::size_t>(index)]
               : nullptr;
}

void switchCollider(World& world, std::string_view name, bool on) {
    GameObject* object = world.findByName(name);
    switchComponent(object ? object->getComponent<Collider>() : nullptr, on);
}

void switchComponent(Component* component, bool on) {
    if (component) component->setEnabled(on);
}

}  // namespace TutorialParts

}  // namespace cw
