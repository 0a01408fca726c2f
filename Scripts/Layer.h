#pragma once
#include <initializer_list>

#include "platform/physics/Physics.h"

namespace cw {

// The layers the game puts its scene objects on (the templates carry the numbers). Masks are
// built from them: bit n of a mask set means layer n belongs to the set.
enum class Layer : int {
    IgnoreQuery = Physics::kIgnoredLayer,  // nothing the game queries
    Obstacle = 6,                          // what units and cells must not touch
    Icon = 7,                              // the palette's icons
    BoardCell = 8,
    Unit = 9,
    Cell = 11,
    Station = 12,    // the generator and collector: units must not touch them, cells may
    Button = 13,     // play-bar, unit-menu and completion buttons
    LevelMenu = 14,  // the in-level menu's buttons
    Selection = 15,  // level buttons, part tabs, the selection screen's menu button
    GameMenu = 16,   // the in-game menu's colliders
};

constexpr int mask(std::initializer_list<Layer> layers) {
    unsigned bits = 0;
    for (Layer l : layers) bits |= 1u << static_cast<int>(l);
    return static_cast<int>(bits);
}

// What a press looks for when it looks for anything.
inline constexpr int kAnyQueriedLayer = Physics::kDefaultMask;

// What a unit acts on at its marker point.
inline constexpr int kUnitTargets = mask({Layer::Unit, Layer::Cell});
// What a unit halts on when it runs into it; a cell or an obstacle halts on the same, without
// the stations a cell passes through.
inline constexpr int kUnitCollisions =
    mask({Layer::Obstacle, Layer::Unit, Layer::Cell, Layer::Station});
inline constexpr int kCellCollisions = mask({Layer::Obstacle, Layer::Unit, Layer::Cell});
// What makes a board position occupied for a unit set down there, and for a swap point.
inline constexpr int kUnitBlockers = mask({Layer::Obstacle, Layer::Unit, Layer::Station});
inline constexpr int kSwapPointBlockers = mask({Layer::Obstacle, Layer::Station});

}  // namespace cw
