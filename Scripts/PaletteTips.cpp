/*
 * Decides each frame which palette icon the player is asking about and writes its tip, or nothing,
 * into the label. A mouse asks by hovering with no button held, a finger by resting on one icon
 * for kHoldSeconds. The finger's icon and its time there are kept from frame to frame in held_ and
 * heldFor_.
 */
#include "Scripts/PaletteTips.h"

#include <array>
#include <cmath>
#include <string_view>

#include "Scripts/Gesture.h"
#include "Scripts/UnitKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

struct KindTip {
    std::string_view kind;
    std::string_view does;
};

// Searched by name, so the rows may stand in any order; a name without a row gets an empty tip.
constexpr std::array<KindTip, kUnitKinds.size()> kTips{{
    {"Pusher", "pushes what is in front one step on; green pulls it back"},
    {"Rotator", "turns, swinging what is in front round with it"},
    {"Mover", "carries what is in front one step; green goes back"},
    {"Spinner", "turns what is in front where it stands"},
    {"RP", "flips the polarity (red, green) of the unit in front"},
    {"Switcher", "switches the unit in front off, or on again"},
    {"Swapper", "swaps the units on its two swap points"},
}};

}  // namespace

void PaletteTips::declare(TypeBuilder<PaletteTips>& t) {
    t.field("Tip", &PaletteTips::Tip)
        .field("TipBackground", &PaletteTips::TipBackground)
        .field("iconHalfSize", &PaletteTips::iconHalfSize);
}

std::string PaletteTips::tipFor(const std::string& kind) {
    for (const KindTip& tip : kTips)
        if (tip.kind == kind) return kind + ": " + std::string(tip.does);
    return "";
}

// By the icons' places, not their colliders: a kind used up still has its name.
std::string PaletteTips::kindUnderPointer() const {
    const Vec2 at = Gesture::pointerInWorld(world());
    for (const UnitKind& kind : kUnitKinds) {
        const Transform* icon = transform().find(kind.icon);
        if (!icon) continue;
        const Vec2 d = at - icon->position().xy();
        // The two offsets are tested separately, so the area is a square twice iconHalfSize wide,
        // edges included. Where two squares overlap, the earlier kind in the table wins.
        if (std::fabs(d.x) <= iconHalfSize && std::fabs(d.y) <= iconHalfSize)
            return std::string(kind.name);
    }
    return "";
}

void PaletteTips::update() {
    TextLabel* label = Tip.get();
    if (!label) return;
    const Pointer& pointer = world().get<Input>().pointer;
    std::string kind;
    if (!pointer.touch) {
        if (!pointer.held) kind = kindUnderPointer();
    } else if (pointer.held) {
        // A finger that has moved off the icon it pressed is carrying, not asking.
        const std::string under = kindUnderPointer();
        // A new press or a change of icon restarts the time at 0: a finger sliding from Pusher to
        // Mover waits the full time again. The comparison needs the last frame's icon, so held_ is
        // updated after it.
        heldFor_ = pointer.pressed || under != held_ ? 0 : heldFor_ + world().time().deltaTime;
        held_ = under;
        if (heldFor_ >= kHoldSeconds) kind = under;
    } else {
        // With the finger up both are cleared, so no time carries over to the next touch.
        held_.clear();
        heldFor_ = 0;
    }
    label->text = kind.empty() ? "" : tipFor(kind);
    if (GameObject* back = TipBackground.get()) back->setActive(!kind.empty());
}

}  // namespace cw
