#include "Scripts/UndoHistory.h"

#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/GameManager.h"
#include "Scripts/PlayMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cw {

namespace {

constexpr const char* kObjectName = "UndoHistory";

GameObject* mainCamera(World& world) {
    return world.findWithTag("MainCamera");
}

}  // namespace

void UndoHistory::declare(TypeBuilder<UndoHistory>&) {}

UndoHistory& UndoHistory::of(World& world) {
    if (GameObject* o = world.findByName(kObjectName))
        if (auto* history = o->getComponent<UndoHistory>()) return *history;
    GameObject& o = world.create(kObjectName);
    o.setDontDestroyOnLoad();
    return o.addComponent<UndoHistory>();
}

SaveLoad* UndoHistory::board() const {
    GameObject* camera = mainCamera(world());
    return camera ? camera->getComponent<SaveLoad>() : nullptr;
}

// Editing is on while Drag is: a run, the level's completion and the tutorials switch it off.
// Nothing may be in the hand: the board under it is about to be rebuilt.
bool UndoHistory::editable(World& world) {
    GameObject* camera = mainCamera(world);
    auto* drag = camera ? camera->getComponent<Drag>() : nullptr;
    auto* drop = camera ? camera->getComponent<Drop>() : nullptr;
    auto* play = camera ? camera->getComponent<PlayMenu>() : nullptr;
    return drag && drag->enabled() && !drag->busy() && !(drop && drop->gesture.carrying) &&
           !(play && play->_play) && !GameManager::isGameOnPause && !GameManager::_onFade;
}

void UndoHistory::record() {
    if (pending_) return;  // the board before the first of nested edits counts
    if (SaveLoad* b = board()) pending_ = b->board();
}

void UndoHistory::commit() {
    SaveLoad* b = board();
    if (!pending_ || !b) return;
    SaveLoad::Board before = std::move(*pending_);
    pending_.reset();
    if (before == b->board()) return;
    past_.push_back(std::move(before));
    if (past_.size() > kSteps) past_.pop_front();
    future_.clear();
}

bool UndoHistory::undo() {
    return travel(past_, future_);
}

bool UndoHistory::redo() {
    return travel(future_, past_);
}

// The newest board of `from` goes on the board; the one it replaces goes onto `to`.
bool UndoHistory::travel(std::deque<SaveLoad::Board>& from, std::deque<SaveLoad::Board>& to) {
    SaveLoad* b = board();
    if (from.empty() || !b || !editable(world())) return false;
    to.push_back(b->board());
    restore(from.back());
    from.pop_back();
    return true;
}

void UndoHistory::restore(const SaveLoad::Board& records) {
    pending_.reset();
    GameObject* camera = mainCamera(world());
    if (auto* drag = camera ? camera->getComponent<Drag>() : nullptr) drag->deselect();
    if (SaveLoad* b = board()) b->replaceBoard(records);
}

void UndoHistory::levelStarted(int level) {
    if (!keep_ || level != level_) clear();
    keep_ = false;
    level_ = level;
}

void UndoHistory::clear() {
    past_.clear();
    future_.clear();
    pending_.reset();
}

}  // namespace cw
