/*
 * Each frame lateUpdate advances the nod, asks aim for the target's current position and places
 * the arrow short of it, along its own direction.
 */
#include "Scripts/TutorialPointer.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

constexpr float kNodSpeed = 5;       // radians per second
constexpr float kNodReach = 0.12f;   // world units
constexpr float kPictureTip = 0.4f;  // from the picture's centre to its tip
}  // namespace

void TutorialPointer::declare(TypeBuilder<TutorialPointer>& t) {
    t.field("target", &TutorialPointer::target)
        .field("point", &TutorialPointer::point)
        .field("angle", &TutorialPointer::angle)
        .field("distance", &TutorialPointer::distance);
}

std::optional<Vec2> TutorialPointer::aim() const {
    if (target.empty()) return point;
    const std::string_view path = target;
    const std::size_t slash = path.find('/');
    GameObject* object = world().findByName(path.substr(0, slash));
    // For "UnitMenu1/RP", the part before the slash is looked up by name and the rest below it. A
    // child that is inactive in the hierarchy counts as missing.
    if (object && slash != std::string_view::npos) {
        Transform* child = object->transform().find(path.substr(slash + 1));
        object = child && child->gameObject().activeInHierarchy() ? &child->gameObject() : nullptr;
    }
    if (!object) return std::nullopt;
    return object->transform().position().xy();
}

void TutorialPointer::lateUpdate() {
    // Wrapping at a full turn keeps the phase small without a jump in the sine.
    phase_ =
        std::fmod(phase_ + world().time().deltaTime * kNodSpeed, 2 * std::numbers::pi_v<float>);
    const float radians = angle * std::numbers::pi_v<float> / 180;
    const Vec2 towards{std::cos(radians), std::sin(radians)};
    // With the default distance the centre stays 0.95 to 1.19 from the target, so the tip never
    // comes closer than 0.55.
    const float back = distance + kPictureTip + kNodReach * (1 + std::sin(phase_));
    const std::optional<Vec2> target = aim();
    // Only the picture is disabled, so this method keeps running and can show it again.
    if (auto* picture = gameObject().getComponent<SpriteRenderer>())
        picture->setEnabled(target.has_value());
    if (!target) return;
    const Vec2 at = *target - towards * back;
    transform().setPosition({at.x, at.y, 0});
    transform().setRotation(angle);
}

}  // namespace cw
