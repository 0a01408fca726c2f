#pragma once
#include "platform/core/World.h"

namespace cw {

class Content;

// Registers every component class of the game with the runtime; call once per process.
void registerGameComponents();

// Where scenes come from: the content's scene files, and the levels built from level files.
SceneSource makeSceneSource(Content& content);

}  // namespace cw
