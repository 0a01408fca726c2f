#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class LineRenderer;

// Keeps a swap point on its board position, upright, whatever its Swapper does, and joins
// the two with a line. Switching it on takes the point's place as the new anchor (the unit
// menu does so after moving a point). A hint's display copy is left as it stands.
class LineRendererSwapper : public Component {
public:
    Ref<LineRenderer> lineRenderer;
    Ref<GameObject> parent;
    Vec2 pos2;
    int rot = 0;  // degrees, the point's fixed world angle
    bool isHint = false;

    static void declare(TypeBuilder<LineRendererSwapper>& t);

    // Turns a swap point to the fixed world angle its keeper holds it at, as the keeper would
    // after this frame's updates, so that a sign turned now keeps its angle on the board.
    static void keepUpright(GameObject& point);

    void onEnable() override;
    void start() override;
    void lateUpdate() override;

private:
    void drawLine();
};

}  // namespace cw
