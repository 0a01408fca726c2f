/*
 * Moves the game between the selection and a level through one fade clip. A tap puts a scene name
 * in `sceneToLoad_` and sets the Animator's trigger; the clip then calls FadeStart, which shuts
 * the input gate, FadeSceneLoad, which swaps the scenes, and FadeFinish, which opens the gate
 * again. `_inGame` tells FadeSceneLoad which way the swap goes. SwitchCamera hands the screen to
 * the level's own camera. The object survives the loads, so these fields carry over from scene to
 * scene.
 */
#include "Scripts/GameManager.h"

#include "Scripts/BoardRecord.h"
#include "Scripts/EventManager.h"
#include "Scripts/KeyControls.h"
#include "Scripts/LevelButton.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/LevelPartsManager.h"
#include "Scripts/MainMenu.h"
#include "Scripts/SoundMenu.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

// Indexed by part number minus 1. stepPart lets through parts up to LevelPartsManager::kParts, so
// the table needs at least that many entries.
const char* const kPartMessages[] = {"SelectPart1", "SelectPart2", "SelectPart3", "SelectPart4"};

}  // namespace

void GameManager::declare(TypeBuilder<GameManager>& t) {
    t.field("LevelButtonLayer", &GameManager::LevelButtonLayer)
        .field("SoundMenu", &GameManager::SoundMenu)
        .field("MainMenuButton", &GameManager::MainMenuButton)
        .field("FrameRate", &GameManager::FrameRate)
        .message("EnterLevel", &GameManager::EnterLevel)
        .message("SwitchCamera", &GameManager::SwitchCamera)
        .message("LoadScene", &GameManager::LoadScene)
        .event("FadeStart", &GameManager::FadeStart)
        .event("FadeSceneLoad", &GameManager::FadeSceneLoad)
        .event("FadeFinish", &GameManager::FadeFinish);
}

// The base itself still counts as a plain level; kMyLevelBase + 1 is the first to give
// "MyLevel_1".
std::string GameManager::levelScene(int level) {
    if (level > LevelEditor::kMyLevelBase)
        return "MyLevel_" + std::to_string(level - LevelEditor::kMyLevelBase);
    return "Level_" + std::to_string(level);
}

void GameManager::awake() {
    // Needed before the loadScene below, which would otherwise take this object away with the
    // first scene.
    gameObject().setDontDestroyOnLoad();
    Store& store = world().get<Store>();
    if (!store.has("HintPoints")) store.setInt("HintPoints", kStartingHintPoints);
    // A balance below nothing was never earned: it starts again from 0, so points earned count.
    if (store.getInt("HintPoints", 0) < 0) store.setInt("HintPoints", 0);
    _onFade = false;
    isGameOnPause = false;  // a new game starts with nothing open
    world().loadScene(kSelectionScene);
    cam = gameObject().getComponent<Camera>();
    // Removes the stored boards of the fresh levels cell by cell, with both bounds included.
    for (int level : kFreshLevels)
        for (int x = BoardRecord::kMinX; x <= BoardRecord::kMaxX; ++x)
            for (int y = BoardRecord::kMinY; y <= BoardRecord::kMaxY; ++y)
                store.remove(BoardRecord::key(level, x, y));
}

void GameManager::update() {
    if (world().get<Input>().pointer.pressed && !_onFade && !isGameOnPause) press();
    // Runs during a fade and a pause too: F works in both, and Escape has to close the menu that
    // holds the pause.
    keys();
}

void GameManager::keys() {
    const Input& input = world().get<Input>();
    if (input.pressed("f"))
        if (GameObject* label = FrameRate.get()) label->setActive(!label->activeSelf());
    if (_onFade) return;
    GameObject* menu = SoundMenu.get();
    if (input.pressed("escape") && menu) {
        // A unit menu or the help on the level closes first; the in-game menu needs another.
        if (!menu->activeSelf() && KeyControls::closeOnEscape(world())) return;
        // While the window's `_onExit` is set, Escape leaves the open menu as it is.
        auto* window = menu->getComponent<cw::SoundMenu>();
        if (!menu->activeSelf())
            menu->setActive(true);
        else if (!window || !window->_onExit)
            menu->setActive(false);
        return;
    }
    if (_inGame || isGameOnPause) return;
    // Right and a wheel value below 0 each add 1; Left and a value above 0 each take 1 away. Right
    // together with such a wheel turn makes 2, which still moves one part; Right with Left makes 0
    // and moves none.
    const int by = (input.pressed("right") ? 1 : 0) - (input.pressed("left") ? 1 : 0) -
                   (input.wheel > 0 ? 1 : 0) + (input.wheel < 0 ? 1 : 0);
    if (by != 0) stepPart(by > 0 ? 1 : -1);
}

// The next or previous part of the selection, as a tap on its tab would choose it.
void GameManager::stepPart(int by) {
    GameObject* parts = world().findByName(kSelectionScene);
    auto* selection = parts ? parts->getComponent<LevelPartsManager>() : nullptr;
    if (!selection) return;
    // There is no wrap-around: from part 1 a step of -1 gives 0 and is dropped without a sound.
    const int part = selection->LastSelectedPart + by;
    if (part < 1 || part > LevelPartsManager::kParts) return;
    parts->sendMessage(kPartMessages[part - 1]);
    EventManager::onPlaySound.raise("PlayMenuOpen");
}

void GameManager::press() {
    Camera* camera = cam.get();
    if (!camera) return;
    Pos = camera->screenToWorld(world().get<Input>().pointer.position, world().device());
    Tap1 = world().get<Physics>().query(Pos, LevelButtonLayer);
    if (!Tap1) return;
    GameObject& hit = Tap1->gameObject();
    if (hit.tag() == "LevelButton")
        if (auto* button = hit.getComponent<LevelButton>()) EnterLevel(button->Counter);
    if (hit.tag() == "PartButton") {
        for (int k = 1; k <= 4; ++k)
            if (hit.name() == "Part_" + std::to_string(k))
                if (GameObject* parts = world().findByName(kSelectionScene))
                    parts->sendMessage(kPartMessages[k - 1]);
        if (hit.name() == "Part_Mine")
            if (GameObject* parts = world().findByName(kSelectionScene))
                parts->sendMessage("SelectMine");
        EventManager::onPlaySound.raise("PlayMenuOpen");
    }
    if (hit.name() == "MainMenu_button")
        if (GameObject* menu = SoundMenu.get()) menu->setActive(true);
    if (hit.name() == "NewLevel_button") EnterEditor();
}

void GameManager::EnterLevel(int level) {
    SelectedScene = level;
    enterScene(levelScene(level));
}

void GameManager::EnterEditor() {
    SelectedScene = 0;
    enterScene(LevelEditor::kSceneName);
}

// The name is only stored here; the load waits until the clip reaches FadeSceneLoad. With no
// Animator on this object the sounds are raised but the scene stays.
void GameManager::enterScene(std::string name) {
    sceneToLoad_ = std::move(name);
    EventManager::onPlaySound.raise("ArrowClick");
    EventManager::onPlaySound.raise("Transition");
    if (auto* fade = gameObject().getComponent<Animator>()) fade->setTrigger("FadeLoadScene");
}

void GameManager::FadeStart() {
    _onFade = true;
}

// From a level the way always leads back to the selection, and `sceneToLoad_` is not read. The
// selection's camera is turned on again here because SwitchCamera turned it off.
void GameManager::FadeSceneLoad() {
    if (_inGame) {
        if (GameObject* menu = SoundMenu.get()) menu->setActive(false);
        switchMainMenu(false);
        switchCamera(true);
        if (GameObject* level = world().findWithTag("MainCamera"))
            if (auto* levelCamera = level->getComponent<Camera>()) levelCamera->setEnabled(false);
        if (GameObject* button = MainMenuButton.get()) button->setActive(true);
        _inGame = false;
        world().loadScene(kSelectionScene);
    } else {
        if (GameObject* button = MainMenuButton.get()) button->setActive(false);
        _inGame = true;
        world().loadScene(sceneToLoad_);
    }
}

void GameManager::FadeFinish() {
    // The input gate is still shut while the tutorial receives its start message.
    if (GameObject* tutorial = world().findWithTag("Tutorial"))
        tutorial->sendMessage("StartTutorial");
    _onFade = false;
}

// Loads without the fade and leaves `_inGame` and `SelectedScene` as they are.
void GameManager::LoadScene(int level) {
    world().loadScene(levelScene(level));
}

// MainMenu is off while the camera changes and on afterwards. `_Reset` works once: when set, the
// palette gets its check message in place of the level's LoadLevel, and the flag is cleared so
// that the next call sends LoadLevel again.
void GameManager::SwitchCamera() {
    switchMainMenu(false);
    switchCamera(false);
    switchMainMenu(true);
    if (!_Reset) {
        if (GameObject* level = world().findWithTag("MainCamera")) level->sendMessage("LoadLevel");
    } else {
        if (GameObject* palette = world().findByName("Icon_menu"))
            palette->sendMessage("CheckModulesCoroutine");
        _Reset = false;
    }
}

void GameManager::switchCamera(bool on) {
    if (Camera* camera = cam.get()) camera->setEnabled(on);
}

void GameManager::switchMainMenu(bool on) {
    if (auto* menu = gameObject().getComponent<MainMenu>()) menu->setEnabled(on);
}

}  // namespace cw
