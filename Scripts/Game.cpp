#include "Scripts/Game.h"

#include "platform/content/Content.h"

namespace cw {

void registerGameComponents() {
    // Each component class of the game is registered here as it is written.
}

SceneSource makeSceneSource(Content& content) {
    return [&content](const std::string& name) { return content.loadScene(name); };
}

}  // namespace cw
