#include "Scripts/PlayMenu.h"

#include <algorithm>
#include <array>
#include <limits>

#include "Scripts/CounterInt.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/Gesture.h"
#include "Scripts/MenuIcons.h"
#include "Scripts/SaveLoad.h"
#include "Scripts/ScreenMessage.h"
#include "Scripts/UndoHistory.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

struct RunButton {
    const char* name;
    void (PlayMenu::*icons)();
    const char* message;  // to the sequencer; also the sound raised
};

constexpr std::array<RunButton, 4> kRunButtons{{
    {"Play_button", &PlayMenu::PlayIcons, "Play"},
    {"StepPlay_button", &PlayMenu::StepPlayIcons, "StepPlay"},
    {"SpeedX2_button", &PlayMenu::SpeedX2Icons, "Play"},
    {"SpeedX4_button", &PlayMenu::SpeedX4Icons, "Play"},
}};

// The four highlights, in the order of the run buttons.
constexpr std::array<Ref<GameObject> MenuIcons::*, 4> kHighlights{
    &MenuIcons::PlayButton_active, &MenuIcons::StepPlayButton_active,
    &MenuIcons::SeedX2Button_active, &MenuIcons::SeedX4Button_active};

constexpr const char* kEmptyBoard =
    "Nothing to run yet: drag units from the palette onto the board";

constexpr int kPlay = 0, kStep = 1, kSpeedX2 = 2, kSpeedX4 = 3;
constexpr int kFirstSolveReward = 2;

void switchOff(Component* c) {
    if (c) c->setEnabled(false);
}

}  // namespace

void PlayMenu::declare(TypeBuilder<PlayMenu>& t) {
    t.field("PlayMenuLayer", &PlayMenu::PlayMenuLayer);
}

void PlayMenu::update() {
    if (world().get<Input>().pointer.pressed && !GameManager::isGameOnPause &&
        !GameManager::_onFade)
        CheckTap1();
}

void PlayMenu::CheckTap1() {
    Pos = Gesture::pointerInWorld(world());
    Tap1 = Gesture::query(world(), Pos, PlayMenuLayer);
    if (!Tap1) return;
    GameObject& hit = Tap1->gameObject();
    // A tap on a run's alert puts it away; the failure it tells of stays marked on the board.
    if (hit.tag() == "Alert") {
        hit.destroy();
        return;
    }
    press(hit.name());
}

void PlayMenu::press(const std::string& button) {
    const auto run = std::find_if(kRunButtons.begin(), kRunButtons.end(),
                                  [&](const RunButton& b) { return button == b.name; });
    // With an empty board no button reacts, not even the level-complete button; a run button
    // says why.
    if (world().findAll<CounterInt>().empty()) {
        if (run != kRunButtons.end()) ScreenMessage::tell(world(), kEmptyBoard);
        return;
    }
    if (run != kRunButtons.end()) runStart(run->icons, run->message);
    if (button == "Stop_button" && _play) stop();
    if (button == "LevelComplete_button") completeLevel();
}

// The board is saved only at the first run start of the scene; editing stays off after it.
void PlayMenu::runStart(void (PlayMenu::*icons)(), const char* message) {
    if (!_play) gameObject().sendMessage("SaveLevel");
    _play = true;
    (this->*icons)();
    EventManager::onPlay.raise();
    gameObject().sendMessage(message);
    switchOff(gameObject().getComponent<Drop>());
    switchOff(gameObject().getComponent<Drag>());
    EventManager::onPlaySound.raise(message);
}

void PlayMenu::showMode(float timeScale, int highlight) {
    world().time().timeScale = timeScale;
    auto* icons = MenuIcons ? MenuIcons->getComponent<cw::MenuIcons>() : nullptr;
    if (!icons) return;
    for (int i = 0; i < static_cast<int>(kHighlights.size()); ++i)
        if (GameObject* h = (icons->*kHighlights[static_cast<std::size_t>(i)]).get())
            h->setActive(i == highlight);
}

void PlayMenu::PlayIcons() {
    showMode(1.0f, kPlay);
}

void PlayMenu::StepPlayIcons() {
    auto* icons = MenuIcons ? MenuIcons->getComponent<cw::MenuIcons>() : nullptr;
    GameObject* shown = icons ? icons->StepPlayButton_active.get() : nullptr;
    if (shown && shown->activeSelf()) return;
    showMode(1.0f, kStep);
}

void PlayMenu::SpeedX2Icons() {
    showMode(3.0f, kSpeedX2);
}

void PlayMenu::SpeedX4Icons() {
    showMode(4.5f, kSpeedX4);
}

void PlayMenu::stop() {
    EventManager::onPlaySound.raise("Reset");
    UndoHistory::of(world()).keepThroughReload();
    world().loadScene(world().sceneName());
}

// Records the solution ("LevelDone" plus the level, two hint points the first time) and
// fades back to the selection, when there is a game manager to fade.
void PlayMenu::completeLevel() {
    world().time().timeScale = 1;
    switchOff(gameObject().getComponent<Drop>());
    switchOff(gameObject().getComponent<Drag>());
    GameObject* manager = world().findWithTag("GameManager");
    Store& store = world().get<Store>();
    const std::string doneKey = "LevelDone" + std::to_string(SaveLoad::currentLevel(world()));
    if (!store.has(doneKey)) {
        // Saturates: a huge stored count must not wrap, nor stop the mark below being written.
        const int points = store.getInt("HintPoints", 0);
        const int most = std::numeric_limits<int>::max();
        store.setInt("HintPoints",
                     points > most - kFirstSolveReward ? most : points + kFirstSolveReward);
    }
    store.setInt(doneKey, 1);
    if (auto* fade = manager ? manager->getComponent<Animator>() : nullptr)
        fade->setTrigger("FadeLoadScene");
    setEnabled(false);
    EventManager::onPlaySound.raise("Transition");
}

}  // namespace cw
