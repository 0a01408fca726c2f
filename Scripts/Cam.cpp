/*
 * Runs the camera's trip between the two boards in steps. MoveToHint and MoveToGame only set an
 * animator trigger; the methods registered as events then switch the controls off, move the camera
 * and switch the controls on again. _onPause carries the direction of the trip through to
 * FadeFinish, and CurrentTimeScale keeps the speed to give back.
 */
#include "Scripts/Cam.h"

#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/EventManager.h"
#include "Scripts/MainMenu.h"
#include "Scripts/PlayMenu.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

constexpr float kBoardX = 4, kHintBoardX = 18, kViewY = 5.6f, kCameraZ = -10;

// Accepts null, so a camera object without one of these components, or a scene without the menu,
// is simply passed over.
void enable(Component* c, bool on) {
    if (c) c->setEnabled(on);
}

}  // namespace

void Cam::declare(TypeBuilder<Cam>& t) {
    t.field("FadeCanvas", &Cam::FadeCanvas)
        .message("MoveToHint", &Cam::MoveToHint)
        .message("MoveToGame", &Cam::MoveToGame)
        .event("FadeStart", &Cam::FadeStart)
        .event("MoveCamToHintMenu", &Cam::MoveCamToHintMenu)
        .event("MoveCamToMainGame", &Cam::MoveCamToMainGame)
        .event("FadeFinish", &Cam::FadeFinish);
}

void Cam::onEnable() {
    EventManager::onError.subscribe<&Cam::ErrorStop>(this);
    EventManager::onPlay.subscribe<&Cam::isPlaying>(this);
}

void Cam::onDisable() {
    EventManager::onError.unsubscribe<&Cam::ErrorStop>(this);
    EventManager::onPlay.unsubscribe<&Cam::isPlaying>(this);
}

void Cam::MoveToHint() {
    // The speed has to be saved here, before FadeStart sets it to 0. MoveToGame saves nothing,
    // since by then the scale is that 0 and would replace the real speed.
    CurrentTimeScale = world().time().timeScale;
    startMove("FadeToHint");
    _onPause = true;
}

void Cam::MoveToGame() {
    startMove("FadeToMainGame");
    _onPause = false;
}

void Cam::startMove(const char* trigger) {
    if (GameObject* overlay = FadeCanvas.get()) overlay->setActive(true);
    if (auto* animator = gameObject().getComponent<Animator>()) animator->setTrigger(trigger);
}

void Cam::FadeStart() {
    enable(MainMenu::find(world()), false);
    enable(gameObject().getComponent<Drop>(), false);
    enable(gameObject().getComponent<Drag>(), false);
    enable(gameObject().getComponent<PlayMenu>(), false);
    world().time().timeScale = 0;
}

void Cam::MoveCamToHintMenu() {
    moveTo(kHintBoardX, 20, 39, 59);
}

void Cam::MoveCamToMainGame() {
    moveTo(kBoardX, 26, 33, 38);
}

void Cam::moveTo(float x, int red, int green, int blue) {
    transform().setPosition({x, kViewY, kCameraZ});
    if (auto* camera = gameObject().getComponent<Camera>())
        camera->background = Color::bytes(red, green, blue);
}

void Cam::FadeFinish() {
    // Once a run has started or stopped on an error, editing stays off until the scene reloads.
    if (!_error && !_onPlay) {
        enable(gameObject().getComponent<Drop>(), true);
        enable(gameObject().getComponent<Drag>(), true);
    }
    enable(gameObject().getComponent<PlayMenu>(), true);
    // On arrival at the hint board _onPause is true and the scale stays 0. Back at the game, a
    // speed of 2 saved on leaving is set to 2 again.
    if (!_onPause) world().time().timeScale = CurrentTimeScale;
    enable(MainMenu::find(world()), true);
    if (GameObject* overlay = FadeCanvas.get()) overlay->setActive(false);
}

}  // namespace cw
