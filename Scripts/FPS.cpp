/*
 * Finds the label once at start, then rewrites its text each frame with the reciprocal of the
 * frame time.
 */
#include "Scripts/FPS.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

void FPS::start() {
    text = gameObject().getComponent<TextLabel>();
}

void FPS::update() {
    TextLabel* label = text.get();
    const float frame = world().time().deltaTime;
    // A zero frame time would divide by zero, so the old text stays.
    if (!label || frame <= 0) return;
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, 1.f / frame);
    if (ec == std::errc()) label->text.assign(digits, end);
}

}  // namespace cw
