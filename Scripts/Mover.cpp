#include "Scripts/Mover.h"

namespace cw {

namespace {

constexpr float kSpeed = 4;                  // board positions per second of scaled time
constexpr float kArrived = 9.99999944e-11f;  // squared distance: within 0.00001

}  // namespace

void Mover::declare(TypeBuilder<Mover>& t) {
    MarkedCarrier::declare(t);
    t.field("pointGizmo_Red", &Mover::pointGizmo_Red)
        .field("pointGizmo_Green", &Mover::pointGizmo_Green);
}

// The target is read once, here: a polarity change during the trip counts from the next one.
void Mover::Activate() {
    if (!isSwitchOn) {
        Stop();
        return;
    }
    if (GameObject* target = (isRed ? pointGizmo_Red : pointGizmo_Green).get())
        newPos = target->transform().position();
    if (findAtMarker()) {
        actOn(true, "Grab");
        return;
    }
    isMoving = true;
}

void Mover::move() {
    const Vec2 at = transform().position().xy();
    const Vec2 toTarget = newPos.xy() - at;
    const float step = kSpeed * world().time().scaledDelta();
    const float distance = toTarget.length();
    const Vec2 next =
        distance <= step || distance == 0 ? newPos.xy() : at + toTarget * (step / distance);
    transform().setPosition({next.x, next.y, 0});
    if ((transform().position() - newPos).lengthSquared() >= kArrived) return;
    isMoving = false;
    UnitContract::setBool(animator, "Grab", false);
    UnitContract::setBool(animator, "Release", true);
    UnitContract::playSound("ModSound3");
}

}  // namespace cw
