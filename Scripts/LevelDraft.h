#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Scripts/LevelScene.h"
#include "Scripts/MachineCode.h"
#include "Scripts/UnitKind.h"

namespace cw {

class Store;

// The level being made in the editor: its board, its palette and, once a test run has solved
// it, the machine that did. It lives in the store, so that it survives the scene loads between
// designing and testing and a restart of the game. Positions are board positions (x 1 to 7,
// y 3 to 11); the board characters are those of a level file.
class LevelDraft {
public:
    // The number its scene and its test machine go by: no level of the game has it.
    static constexpr int kNumber = 0;
    static constexpr int kMostAllowed = 9;

    std::string board;  // 63 characters, the top row first, as a level file's rows joined
    std::array<int, kUnitKinds.size()> allowances{};
    std::string solution;  // the machine code of the solving machine, or empty

    // A board of free cells with a generator and a collector, and an empty palette.
    static LevelDraft fresh();
    // The draft in the store, or a fresh one.
    static LevelDraft load(Store& store);
    void save(Store& store) const;

    char at(int x, int y) const;
    // Paints a position; any change forgets the solution. False off the board.
    bool paint(int x, int y, char what);
    // The next allowance of a kind, 0 to 9 and round again; forgets the solution.
    void raiseAllowance(const UnitKind& kind);

    // Why the board cannot be played, or none.
    std::optional<std::string> fault() const;
    // As a level of that number, the solution (if any) as its reference solution.
    LevelScene::Level level(int number) const;
    // The draft as one line of text, "CWL1:" and letters as a machine code's (the board two
    // positions a letter, the allowances, the solution's units, three check letters).
    std::string code() const;
    // The draft of a level code, or the reason it is none. Its solution comes back as
    // `machine`, not as proof: a code may say anything, so the level must be solved again.
    struct Imported;
    static std::variant<Imported, std::string> fromCode(std::string_view code);

    // The level file of that number (docs/levels.md); throws std::logic_error if unsolved.
    std::string levelFile(int number) const;
};

struct LevelDraft::Imported {
    LevelDraft draft;
    MachineCode::Machine machine;
};

}  // namespace cw
