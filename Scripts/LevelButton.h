#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class World;

// One level's button on the selection screen. It starts locked (its own look, collider off,
// number hidden) and, once when the screen starts, shows the level solved or open by the
// completion marks: solved when "LevelDone" plus its level is stored; otherwise open when
// `MustBeSolvedLevel` is solved, or, with `MustBeSolvedLevel` 0, when at least `LevelsToOpen`
// of levels 1 to 72 are solved. Only a button whose number shows can be tapped. `BestMark`
// shows on a solved level whose best figures beat the level's reference solution on cycles or
// on units (`ReferenceCycles`, `ReferenceUnits`, from the level file; 0 when it gives none).
class LevelButton : public Component {
public:
    static constexpr int kCountedLevels = 72;  // the last part's levels open nothing

    Ref<GameObject> LevelOpen;
    Ref<GameObject> LevelSolved;
    Ref<GameObject> LevelCounter;  // the number; active exactly when the level can be entered
    Ref<GameObject> BestMark;
    int ReferenceCycles = 0, ReferenceUnits = 0;
    int Counter = 0;
    int LevelsToOpen = 0;
    int MustBeSolvedLevel = 0;

    static void declare(TypeBuilder<LevelButton>& t);
    static bool solved(World& world, int level);

    void start() override { InitButton(); }
    void InitButton();

private:
    bool opens(int solvedCount) const;
};

}  // namespace cw
