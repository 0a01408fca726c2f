#pragma once
#include "Scripts/LevelScene.h"

namespace cw::levelsearch {

// A red Pusher of a machine, as a level file would give it.
inline LevelScene::Unit pusher(int x, int y, int facing, int number = 1) {
    LevelScene::Unit u;
    u.kind = "Pusher";
    u.x = x;
    u.y = y;
    u.facing = facing;
    u.number = number;
    return u;
}

}  // namespace cw::levelsearch
