/*
 * Turns a press on the level screen into one menu action. While the game is neither paused nor
 * fading, update hands a new press to press, which looks for a collider of the menu layer under
 * the pointer and picks the action by its object's name. The camera and the level number it uses
 * are read at each enable, not at each press.
 */
#include "Scripts/MainMenu.h"

#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/Gesture.h"
#include "Scripts/SaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace cw {

void MainMenu::declare(TypeBuilder<MainMenu>& t) {
    t.field("MainMenuLayer", &MainMenu::MainMenuLayer);
}

MainMenu* MainMenu::find(World& world) {
    GameObject* manager = world.findWithTag("GameManager");
    return manager ? manager->getComponent<MainMenu>() : nullptr;
}

void MainMenu::onEnable() {
    MainCamera = world().findWithTag("MainCamera");
    CurrentLevel = SaveLoad::currentLevel(world());
}

void MainMenu::update() {
    if (world().get<Input>().pointer.pressed && !GameManager::isGameOnPause &&
        !GameManager::_onFade)
        press();
}

void MainMenu::press() {
    Pos = Gesture::pointerInWorld(world());
    Tap1 = Gesture::query(world(), Pos, MainMenuLayer);
    if (!Tap1) return;
    const std::string& name = Tap1->gameObject().name();
    // The camera and the manager may both be missing: each use below checks its own, and the
    // sounds play either way.
    GameObject* camera = MainCamera.get();
    auto* manager = gameObject().getComponent<GameManager>();
    if (name == "HintMenu_button") {
        EventManager::onPlaySound.raise("PlayMenuOpen");
        if (camera) camera->sendMessage("MoveToHint");
        setEnabled(false);  // the end of the move switches it on again
    }
    if (name == "HintBack_button") {
        EventManager::onPlaySound.raise("PlayMenuOpen");
        if (camera) camera->sendMessage("MoveToGame");
    }
    if (name == "Hint_button" && camera) camera->sendMessage("StartHint");
    if (name == "Reset_button") {
        EventManager::onPlaySound.raise("Delete");
        // The flag goes up before the message is sent, so whatever handles LoadScene already finds
        // it set.
        if (manager) manager->_Reset = true;
        gameObject().sendMessage("LoadScene", CurrentLevel);
    }
    if (name == "MainMenu_button" && manager)
        if (GameObject* menu = manager->SoundMenu.get()) menu->setActive(true);
}

}  // namespace cw
