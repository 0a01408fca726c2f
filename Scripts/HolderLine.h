#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class LineRenderer;

// Draws a unit's arm as a line from its holder to the grabber, which the clips move; it runs
// after the animation of each frame, so the arm follows every frame, the last included.
class HolderLine : public Component {
public:
    Ref<LineRenderer> lineRenderer;
    Ref<GameObject> Grabber;

    static void declare(TypeBuilder<HolderLine>& t);

    void awake() override;
    void lateUpdate() override;
};

}  // namespace cw
