#pragma once
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace cw {

// The arrow of a tutorial overlay: it stays beside the thing to touch next and nods towards
// it. The target is an active object by name ("Play_button", or a path below one,
// "UnitMenu1/RP"), found afresh every frame since menus come and go; with no target, the fixed
// world point `point`. While the target is missing the arrow is not drawn. `angle` is the direction
// the arrow points in, degrees counter-clockwise (270 points down); the picture points along +x.
class TutorialPointer : public Component {
public:
    std::string target;
    Vec2 point;
    float angle = 270;
    float distance = 0.55f;  // from the target's centre to the arrow's tip, in world units

    static void declare(TypeBuilder<TutorialPointer>& t);

    void lateUpdate() override;

    // Where the arrow points now; none while its target is missing.
    std::optional<Vec2> aim() const;

private:
    float phase_ = 0;  // of the nod, on unscaled time so that it moves while the game waits
};

}  // namespace cw
