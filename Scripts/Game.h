#pragma once
#include "platform/core/World.h"

namespace cw {

class Content;
class Store;
struct PlayerFolder;
class Physics;

// Registers every component class of the game with the runtime; call once per process.
void registerGameComponents();

// Gives the physics the game's own layer rules: which collider a point query prefers, and
// which contacts can matter.
void configurePhysics(Physics& physics);

// Where scenes come from: the content's scene files, the levels built from level files and,
// with a store and the player's folder, the level editor and the player's levels.
SceneSource makeSceneSource(Content& content, Store* store = nullptr,
                            const PlayerFolder* folder = nullptr);

}  // namespace cw
