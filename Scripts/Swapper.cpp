#include "Scripts/Swapper.h"

#include "platform/render/Render.h"

namespace cw {

namespace {

bool isCell(const Ref<Collider>& found) {
    return found && found->gameObject().tag() == "BinaryCell";
}

void sendError(const Ref<Collider>& found) {
    if (Collider* c = found.get()) c->gameObject().sendMessage("Error");
}

}  // namespace

void Swapper::declare(TypeBuilder<Swapper>& t) {
    UnitBehaviour::declare(t);
    t.field("PointOne", &Swapper::PointOne)
        .field("PointTwo", &Swapper::PointTwo)
        .field("PointOneSprite", &Swapper::PointOneSprite)
        .field("PointTwoSprite", &Swapper::PointTwoSprite)
        .field("spriteDot", &Swapper::spriteDot)
        .field("spriteArrow", &Swapper::spriteArrow);
}

bool Swapper::pointsPlaced() const {
    return PointOne && PointTwo && PointOne->activeSelf() && PointTwo->activeSelf();
}

// The unit found at one point goes to the other; an arrow there also sets its facing.
void Swapper::moveTo(const Ref<Collider>& found, const Ref<GameObject>& point,
                     const Ref<GameObject>& sign) const {
    Collider* c = found.get();
    if (!c) return;
    Transform& moved = c->gameObject().transform();
    moved.setPosition(point->transform().position());
    GameObject* s = sign.get();
    auto* sprite = s ? s->getComponent<SpriteRenderer>() : nullptr;
    if (sprite && sprite->sprite == spriteArrow) moved.setRotation(s->transform().rotation());
}

// A cell at a swap point is a collision: its error marker shows, and the run halts through
// onError with the collision alert rather than waiting for an action that never ends.
void Swapper::Activate() {
    if (isSwitchOn && pointsPlaced()) {
        markerPoint1 = UnitContract::queryAt(PointOne, unitLayer);
        markerPoint2 = UnitContract::queryAt(PointTwo, unitLayer);
        if (isCell(markerPoint1) || isCell(markerPoint2)) {
            sendError(markerPoint1);
            sendError(markerPoint2);
            EventManager::onError.raise();
            return;
        }
        moveTo(markerPoint1, PointTwo, PointTwoSprite);
        moveTo(markerPoint2, PointOne, PointOneSprite);
        UnitContract::playSound("ModSound8");
    }
    if (Animator* a = animator.get()) a->setTrigger("SwapperFX");
}

void Swapper::Stop() {
    startRoutine(UnitContract::stopRoutine());
}

}  // namespace cw
