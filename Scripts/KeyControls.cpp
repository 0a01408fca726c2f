#include "Scripts/KeyControls.h"

#include <array>

#include "Scripts/Drag.h"
#include "Scripts/GameManager.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/UndoHistory.h"
#include "Scripts/UnitContract.h"
#include "Scripts/UnitMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace cw {

namespace {

// A key, as Input::pressed reads it, and the button it presses.
struct Binding {
    const char* key;
    const char* button;
};

constexpr std::array<Binding, 6> kRunKeys{{
    {"s", "StepPlay_button"},
    {"right", "StepPlay_button"},
    {"1", "Play_button"},
    {"2", "SpeedX2_button"},
    {"3", "SpeedX4_button"},
    {"keypad enter", "Play_button"},
}};

// "+" is Shift and "=" on most keyboards; the keypad has its own.
constexpr std::array<Binding, 12> kUnitMenuKeys{{
    {"q", "RotateLeft"},
    {"e", "RotateRight"},
    {"=", "CounterUp"},
    {"shift+=", "CounterUp"},
    {"+", "CounterUp"},
    {"shift++", "CounterUp"},
    {"keypad +", "CounterUp"},
    {"-", "CounterDown"},
    {"keypad -", "CounterDown"},
    {"p", "RP"},
    {"delete", "Delete"},
    {"backspace", "Delete"},
}};

// A key presses only a button a tap could press: there, with its collider on (a tutorial fences
// the player in by switching them off).
bool pressable(const Transform* button) {
    auto* collider = button ? button->gameObject().getComponent<Collider>() : nullptr;
    return collider && collider->isActiveAndEnabled();
}

}  // namespace

void KeyControls::declare(TypeBuilder<KeyControls>& t) {
    t.message("ToggleHelp", &KeyControls::ToggleHelp);
}

void KeyControls::awake() {
    HelpOverlay = UnitContract::loadTemplate(world(), "Prefabs/HelpOverlay");
}

void KeyControls::update() {
    const Input& input = world().get<Input>();
    if (GameManager::isGameOnPause || GameManager::_onFade) return;
    if (input.pressed("escape")) {
        if (!world().findWithTag("GameManager")) closeOnEscape(world());
        return;
    }
    // Any other key or a press puts the help away, and does nothing else.
    if (HelpOverlayGO && (!input.keys.empty() || input.pointer.pressed)) return ToggleHelp();
    if (input.keys.empty()) return;
    if (input.pressed("h") || input.pressed("shift+/") || input.pressed("?")) return ToggleHelp();
    if (editKey() || unitMenuKey()) return;
    playKey();
}

bool KeyControls::closeOnEscape(World& world) {
    GameObject* camera = world.findWithTag("MainCamera");
    auto* keys = camera ? camera->getComponent<KeyControls>() : nullptr;
    if (!keys) return false;
    if (keys->HelpOverlayGO) {
        keys->ToggleHelp();
        return true;
    }
    auto* drag = camera->getComponent<Drag>();
    if (!drag || !drag->enabled() || !drag->UnitMenuGO) return false;
    drag->deselect();
    return true;
}

void KeyControls::ToggleHelp() {
    if (GameObject* shown = HelpOverlayGO.get()) {
        shown->destroy();
        HelpOverlayGO = nullptr;
    } else if (HelpOverlay) {
        HelpOverlayGO = &world().instantiate(*HelpOverlay);
    }
}

bool KeyControls::editKey() {
    const Input& input = world().get<Input>();
    if (input.pressed("ctrl+z")) return UndoHistory::of(world()).undo(), true;
    if (input.pressed("ctrl+y") || input.pressed("ctrl+shift+z"))
        return UndoHistory::of(world()).redo(), true;
    return false;
}

// The keys of the unit menu act only while a unit is selected and editing is on, and only
// for the buttons its menu has.
bool KeyControls::unitMenuKey() {
    auto* drag = gameObject().getComponent<Drag>();
    GameObject* menuObject = drag && drag->enabled() ? drag->UnitMenuGO.get() : nullptr;
    auto* menu = menuObject ? menuObject->getComponent<UnitMenu>() : nullptr;
    if (!menu || !menu->enabled()) return false;
    const Input& input = world().get<Input>();
    for (const Binding& b : kUnitMenuKeys)
        if (input.pressed(b.key) && pressable(menuObject->transform().find(b.button))) {
            menu->press(b.button);
            return true;
        }
    return false;
}

// Space starts a run, or stops the one going; a unit menu open in place of the play bar
// closes first.
bool KeyControls::playKey() {
    auto* play = gameObject().getComponent<PlayMenu>();
    if (!play || !play->enabled()) return false;
    const Input& input = world().get<Input>();
    const char* button = nullptr;
    if (input.pressed("space")) button = play->_play ? "Stop_button" : "Play_button";
    for (const Binding& b : kRunKeys)
        if (input.pressed(b.key)) button = b.button;
    GameObject* bar = world().findByName("PlayMenu");
    if (!button || (bar && !pressable(bar->transform().find(button)))) return false;
    auto* drag = gameObject().getComponent<Drag>();
    if (drag && drag->UnitMenuGO && !play->_play) drag->deselect();
    play->press(button);
    return true;
}

}  // namespace cw
