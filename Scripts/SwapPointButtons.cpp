/*
 * Reads and changes the sprite, rotation and line keeper of swap points, their signs and their
 * buttons. Helpers that take a pointer accept null, and a missing component is skipped, so callers
 * can pass an absent button or sign untested.
 */
#include "Scripts/SwapPointButtons.h"

#include "Scripts/UnitMenu.h"

namespace cw {

namespace SwapPointLook {

SpriteRenderer* spriteOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

bool shows(GameObject* o, const char* sprite) {
    SpriteRenderer* s = spriteOf(o);
    return s && s->sprite == sprite;
}

void setSprite(GameObject* o, const std::string& sprite) {
    if (SpriteRenderer* s = spriteOf(o)) s->sprite = sprite;
}

void setLineKeeper(GameObject& point, bool on) {
    if (auto* keeper = point.getComponent<LineRendererSwapper>()) keeper->setEnabled(on);
}

void turn(GameObject* o, float degrees) {
    if (!o) return;
    o->transform().setRotation(o->transform().rotation() + degrees);
    UnitMenu::snapQuarterTurn(o->transform());
}

}  // namespace SwapPointLook

}  // namespace cw
