#pragma once
#include <cstddef>
#include <deque>
#include <optional>

#include "Scripts/SaveLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

class World;

// The undo and redo steps of the level being played. Each step is a whole board (the saved
// board's records), so every kind of edit, and any that comes later, undoes the same way.
// The history lives on its own object that survives scene loads: the reload that Stop makes
// keeps it; any other start of a level scene clears it.
//
// An edit is wrapped in record() and commit(): record() notes the board before it, commit()
// keeps that as a step if the board changed (a unit put back where it was is no step). A gesture
// may record on one frame and commit on a later one. Undo and redo act only while the board can
// be edited (no run started, no pause or fade); they close the unit menu, as the unit it
// configured is rebuilt.
class UndoHistory : public Component {
public:
    static constexpr std::size_t kSteps = 200;

    static void declare(TypeBuilder<UndoHistory>& t);

    // The history of this game, made on first use.
    static UndoHistory& of(World& world);
    // record(), edit, commit() in one.
    template <class Edit>
    static void edit(World& world, Edit&& change) {
        UndoHistory& history = of(world);
        history.record();
        change();
        history.commit();
    }

    void record();
    void commit();
    bool undo();
    bool redo();
    bool canUndo() const { return !past_.empty(); }
    bool canRedo() const { return !future_.empty(); }
    // How many steps there are to undo and to redo.
    std::size_t undoSteps() const { return past_.size(); }
    std::size_t redoSteps() const { return future_.size(); }

    // A level scene started (SaveLoad's first frame): a new level clears the history, the
    // reload that Stop asked for keeps it.
    void levelStarted(int level);
    // The next level start is Stop's reload of the same level.
    void keepThroughReload() { keep_ = true; }
    void clear();

    // Whether the board can be edited now, so that undo and redo may act.
    static bool editable(World& world);

private:
    SaveLoad* board() const;
    bool travel(std::deque<SaveLoad::Board>& from, std::deque<SaveLoad::Board>& to);
    void restore(const SaveLoad::Board& board);

    std::deque<SaveLoad::Board> past_, future_;
    std::optional<SaveLoad::Board> pending_;  // the board before the edit under way
    int level_ = 0;
    bool keep_ = false;
};

}  // namespace cw
