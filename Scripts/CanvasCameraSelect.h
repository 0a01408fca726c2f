#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// Gives the canvas on its object the camera now showing the screen, each time it is switched
// on, so that screen-space pieces (the in-game menu, the frame rate) stand over whichever camera
// shows: the selection's, or a level's at either of its places.
class CanvasCameraSelect : public Component {
public:
    static void declare(TypeBuilder<CanvasCameraSelect>&) {}

    void onEnable() override;
};

}  // namespace cw
