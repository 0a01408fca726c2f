#include "Scripts/LockRotation.h"

#include "platform/core/GameObject.h"

namespace cw {

void LockRotation::declare(TypeBuilder<LockRotation>&) {}

void LockRotation::awake() {
    Transform* up = transform().parent();
    if (!up) return;
    parent = &up->gameObject();
    delta = up->position() - transform().position();
    lockedRotation = transform().rotation();
}

// After the units have moved and turned this frame.
void LockRotation::lateUpdate() {
    GameObject* up = parent.get();
    if (!up) return;
    transform().setRotation(lockedRotation);
    transform().setPosition(up->transform().position() - delta);
}

}  // namespace cw
