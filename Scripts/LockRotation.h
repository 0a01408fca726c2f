#pragma once
#include <cstdint>
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// Keeps a child upright and at a fixed world offset from its parent while the parent turns
// (a unit's number label): it follows the parent's moves but not its turns.
class LockRotation : public Component {
public:
    float lockedRotation = 0;  // degrees, the world rotation at creation
    Ref<GameObject> parent;
    Vec3 delta;  // the parent's world position minus this object's, at creation
    std::uint64_t placedAt = ~std::uint64_t{0};  // the chain's changes when last placed

    static void declare(TypeBuilder<LockRotation>& t);

    void awake() override;
    void lateUpdate() override;
};

}  // namespace cw
