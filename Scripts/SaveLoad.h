#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Scripts/BoardRecord.h"
#include "Scripts/MachineCode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class GameObject;
class World;

// Writes the current level's board into the persistent store, one record per board position
// (BoardRecord), and rebuilds it from there when the level starts. It also holds the number of
// the level this scene is, which every other part reads through currentLevel().
//
// A board is the record text of every position, x from 1 to 7 outer, y from 3 to 11 inner: what
// the store holds, and what the undo history keeps.
class SaveLoad : public Component {
public:
    using Board = std::vector<std::string>;

    TemplatePtr PusherPrefab, RotatorPrefab, MoverPrefab, SpinnerPrefab, RPPrefab, SwitcherPrefab,
        SwapperPrefab;
    Ref<GameObject> LevelCounter_inGame;  // carries the label that shows the level number
    int LevelCounter = 0;
    std::string LevelName;  // what the label shows; empty: "Level: N"

    static void declare(TypeBuilder<SaveLoad>& t);

    // The level number of the scene: LevelCounter on the object tagged "MainCamera", else 0.
    static int currentLevel(World& world);

    void awake() override;
    void start() override;

    void SaveLevel();
    void LoadLevel();

    // The records of the units on the board now; a unit destroyed in this frame is gone.
    Board board();
    // Takes every unit off the board and builds `board` in their place.
    void replaceBoard(const Board& board);
    // The units on the board now.
    MachineCode::Machine machine();
    // The board as the store keeps it for this level; broken records are logged and left out.
    MachineCode::Machine savedMachine();
    // Builds the units of a machine on the board, as LoadLevel rebuilds a saved board, and has
    // the palette recount.
    void place(const MachineCode::Machine& machine);

private:
    std::optional<MachineCode::Part> partAt(int x, int y);
    void rebuild(int x, int y, const BoardRecord::Unit& unit);
    void rebuild(int x, int y, const BoardRecord::Swapper& swapper);
    GameObject* place(const UnitKind& kind, int x, int y);
    const TemplatePtr& prefabOf(const UnitKind& kind) const;
};

}  // namespace cw
