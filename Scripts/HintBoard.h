#pragma once
#include "Scripts/LevelScene.h"
#include "platform/core/Template.h"

namespace cw {

class Content;

// The second area of a level scene, right of the playing board (x 15 to 21, y 3 to 11): the
// hint board of "Prefabs/HintBoard" (background, title, balance text, the search effect), a
// faint copy of the level's board 14 to the right, and one hint object per entry of the level
// file's `hints`. A hint is named after its entry, tagged "Hint", stands on its first unit, and
// holds one inactive child per unit it shows ("Prefabs/HintPiece", named after the kind): the
// unit's look at its place on the copy, facing, polarity, number and swap points, so that a
// player can rebuild that piece of the solution.
class HintBoard {
public:
    static constexpr float kOffset = 14;  // from a board position to its copy

    static void add(Template& scene, const LevelScene::Level& level, Content& content);

private:
    static void addCopyOfBoard(Template& scene, int board, const LevelScene::Level& level);
    static void addHint(Template& scene, int parent, const LevelScene::Level& level,
                        const LevelScene::Hint& hint, const Template& piece);
};

}  // namespace cw
