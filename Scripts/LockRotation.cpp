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

namespace {

// Grows whenever this transform or any above it changes: versions only ever count up.
std::uint64_t chainChanges(const Transform& t) {
    std::uint64_t sum = 0;
    for (const Transform* at = &t; at; at = at->parent()) sum += at->version();
    return sum;
}

}  // namespace

// After the units have moved and turned this frame. Most frames nothing in the chain moved,
// and placing it again would give the same place: skip the arithmetic.
void LockRotation::lateUpdate() {
    GameObject* up = parent.get();
    if (!up) return;
    const auto changes = [&] { return chainChanges(transform()) + chainChanges(up->transform()); };
    if (changes() == placedAt) return;
    transform().setRotation(lockedRotation);
    transform().setPosition(up->transform().position() - delta);
    placedAt = changes();
}

}  // namespace cw
