/*
 * Turns presses on two sprites into steps through the shared UndoHistory, and dims a sprite when
 * its step is not possible. The history checks for itself whether the board can be edited, so a
 * press on a faded button has no effect.
 */
#include "Scripts/UndoButtons.h"

#include "Scripts/GameManager.h"
#include "Scripts/Gesture.h"
#include "Scripts/UndoHistory.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

constexpr Color kLive{1, 1, 1, 1};
constexpr Color kFaded{1, 1, 1, 0.3f};

void showLive(GameObject* button, bool live) {
    if (auto* sprite = button ? button->getComponent<SpriteRenderer>() : nullptr)
        sprite->color = live ? kLive : kFaded;
}

}  // namespace

void UndoButtons::declare(TypeBuilder<UndoButtons>& t) {
    t.field("buttonsLayer", &UndoButtons::buttonsLayer)
        .field("Undo_button", &UndoButtons::Undo_button)
        .field("Redo_button", &UndoButtons::Redo_button);
}

void UndoButtons::update() {
    const Pointer& pointer = world().get<Input>().pointer;
    if (pointer.pressed && !GameManager::isGameOnPause && !GameManager::_onFade) {
        Collider* hit = Gesture::query(world(), Gesture::pointerInWorld(world()), buttonsLayer);
        GameObject* pressed = hit ? &hit->gameObject() : nullptr;
        UndoHistory& history = UndoHistory::of(world());
        // The null test matters: a press that hit nothing would otherwise equal an unset
        // Undo_button.
        if (pressed && pressed == Undo_button.get()) history.undo();
        if (pressed && pressed == Redo_button.get()) history.redo();
    }
    // Runs after the press, so undoing the only step fades Undo and lights Redo in the same frame.
    showLook();
}

void UndoButtons::showLook() {
    const UndoHistory& history = UndoHistory::of(world());
    // False also while a unit is in the hand, so both fade then even with steps stored.
    const bool editing = UndoHistory::editable(world());
    showLive(Undo_button.get(), editing && history.canUndo());
    showLive(Redo_button.get(), editing && history.canRedo());
}

}  // namespace cw
