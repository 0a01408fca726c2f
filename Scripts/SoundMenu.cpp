/*
 * Stops game time while the window is enabled and turns the pointer into icon taps and volume
 * steps. Each frame a new press is tried on the icons and a held pointer on the bars, both through
 * pointAt. A new volume step goes to the store, then over the bus to its listeners, then to the
 * bar's picture. Once exit has run, further input is ignored until the window is disabled.
 */
#include "Scripts/SoundMenu.h"

#include <charconv>

#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/PlayMenu.h"
#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

// The step a collider stands for, read from its name; none unless it is a plain number.
std::optional<int> stepOf(const GameObject& o) {
    const std::string& name = o.name();
    int step = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), step);
    // The whole name must be consumed: "10" gives 10, while "10a" stops before the end and gives
    // none.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
    return step;
}

// What differs between the two volume bars, so that CheckTap2 can handle both with the same steps.
struct Bar {
    const char* tag;
    const char* key;
    HandlerList<int>& (*announce)();  // the bus is per thread: looked up when raised
    void (SoundMenu::*show)(int);
};

const Bar kBars[] = {
    {"MusicCollider", "MusicVolume_n",
     []() -> HandlerList<int>& { return EventManager::onMusicVolumeChange; },
     &SoundMenu::SetMusicVolume},
    {"SoundCollider", "SoundVolume_n",
     []() -> HandlerList<int>& { return EventManager::onSoundVolumeChange; },
     &SoundMenu::SetSoundVolume},
};

constexpr int kDefaultStep = 5;

}  // namespace

void SoundMenu::declare(TypeBuilder<SoundMenu>& t) {
    t.field("InGameMenuLayer", &SoundMenu::InGameMenuLayer)
        .field("SoundBar", &SoundMenu::SoundBar)
        .field("MusicBar", &SoundMenu::MusicBar);
}

void SoundMenu::awake() {
    // Without content the list stays empty, and showPicture then leaves the bars as they are.
    if (auto* content = world().find<Content>()) sprites = content->spriteNames(kBarPictures);
}

void SoundMenu::onEnable() {
    // Saved before time is stopped, so that closing can bring back the speed the game ran at.
    CurrentTimescale = world().time().timeScale;
    world().time().timeScale = 0;
    GameManager::isGameOnPause = true;
    cam = Camera::showing(world());
    Store& store = world().get<Store>();
    // Pictures are one ahead of steps: the default step 5 shows picture 6.
    SetMusicVolume(store.getInt("MusicVolume_n", kDefaultStep) + 1);
    SetSoundVolume(store.getInt("SoundVolume_n", kDefaultStep) + 1);
    EventManager::onPlaySound.raise("MenuOpen");
}

void SoundMenu::onDisable() {
    world().time().timeScale = CurrentTimescale;
    _onExit = false;
    GameManager::isGameOnPause = false;
    EventManager::onPlaySound.raise("MenuClose");
}

void SoundMenu::update() {
    const Pointer& pointer = world().get<Input>().pointer;
    if (pointer.pressed && !_onExit) CheckTap1();
    // Tested again because CheckTap1 may have just closed the window or begun the exit in this
    // same frame.
    if (pointer.held && !_onExit && isActiveAndEnabled()) CheckTap2();
}

Collider* SoundMenu::pointAt() {
    Camera* camera = cam.get();
    if (!camera) return nullptr;
    Pos = camera->screenToWorld(world().get<Input>().pointer.position, world().device());
    Tap1 = world().get<Physics>().query(Pos, InGameMenuLayer);
    return Tap1.get();
}

void SoundMenu::CheckTap1() {
    Collider* hit = pointAt();
    if (!hit) return;
    if (hit->gameObject().name() == "Ok_icon") gameObject().setActive(false);
    if (hit->gameObject().name() == "Exit_icon") exit();
    // The window records; the menu only asks, and closes so the run can start.
    if (hit->gameObject().name() == "Record_icon") {
        world().device().recordRequested = true;
        gameObject().setActive(false);
    }
}

void SoundMenu::exit() {
    // onDisable restores this value, so leaving ends at normal speed and not at the speed saved on
    // opening.
    CurrentTimescale = 1;
    if (GameObject* manager = world().findWithTag("GameManager")) {
        auto* flow = manager->getComponent<GameManager>();
        if (flow && flow->_inGame) {
            GameObject* level = world().findWithTag("MainCamera");
            auto* controls = level ? level->getComponent<PlayMenu>() : nullptr;
            // Without a PlayMenu on the camera object nothing is saved, but the fade out of the
            // level still follows.
            if (controls && !controls->_play) level->sendMessage("SaveLevel");
            EventManager::onPlaySound.raise("Transition");
            if (auto* fade = manager->getComponent<Animator>()) fade->setTrigger("FadeLoadScene");
        } else {
            world().device().quitRequested = true;
        }
    }
    _onExit = true;
}

void SoundMenu::CheckTap2() {
    Collider* hit = pointAt();
    // A finger resting on one step would otherwise store and announce it every frame; only a
    // different collider counts as a change.
    if (!hit || hit == CurrentTap.get()) return;
    for (const Bar& bar : kBars) {
        if (hit->gameObject().tag() != bar.tag) continue;
        const auto step = stepOf(hit->gameObject());
        if (!step) return;
        // Set only once the step is known to be valid, so passing over other colliders does not
        // replace the last step.
        CurrentTap = hit;
        world().get<Store>().setInt(bar.key, *step);
        bar.announce().raise(*step);
        (this->*bar.show)(*step + 1);
        EventManager::onPlaySound.raise("PauseSim");
    }
}

void SoundMenu::showPicture(Ref<GameObject>& bar, int picture) {
    GameObject* shown = bar.get();
    auto* sprite = shown ? shown->getComponent<SpriteRenderer>() : nullptr;
    // The range check leaves the bar unchanged when there are too few pictures; step 10 needs
    // index 11, so twelve names.
    if (sprite && picture >= 0 && picture < static_cast<int>(sprites.size()))
        sprite->sprite = sprites[static_cast<std::size_t>(picture)];
}

}  // namespace cw
