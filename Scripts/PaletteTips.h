#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class TextLabel;

// Names the unit kind under the pointer on the palette and says in one line what it does:
// with a mouse as soon as the pointer rests on an icon, with a finger once it has been held on
// one for a moment (the unit it took stays in the hand). Lives on "Icon_menu", beside Modules.
class PaletteTips : public Component {
public:
    static constexpr float kHoldSeconds = 0.4f;

    Ref<TextLabel> Tip;
    Ref<GameObject> TipBackground;
    float iconHalfSize = 0.45f;  // around each icon's centre, in world units

    static void declare(TypeBuilder<PaletteTips>& t);

    void update() override;

    // "Swapper: swaps the units on its two swap points".
    static std::string tipFor(const std::string& kind);

private:
    std::string kindUnderPointer() const;

    std::string held_;  // the kind a finger has rested on
    float heldFor_ = 0;
};

}  // namespace cw
