#pragma once
#include "platform/core/World.h"

namespace cw {

class Content;
class Physics;

// Registers every component class of the game with the runtime; call once per process.
void registerGameComponents();

// Gives the physics the game's own layer rules: which collider a point query prefers.
void configurePhysics(Physics& physics);

// Where scenes come from: the content's scene files, and the levels built from level files.
SceneSource makeSceneSource(Content& content);

}  // namespace cw
