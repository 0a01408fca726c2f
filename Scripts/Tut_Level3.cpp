/*
 * Shows a single overlay once and hides it on a tap. The store key set in awake keeps it from
 * returning on later visits, and update lets presses through only while neither pause nor fade is
 * on.
 */
#include "Scripts/Tut_Level3.h"

#include "Scripts/GameManager.h"
#include "Scripts/TutorialFrame.h"
#include "Scripts/UnitContract.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

constexpr const char* kShownKey = "Level3_Tutorial";

}  // namespace

void Tut_Level3::declare(TypeBuilder<Tut_Level3>& t) {
    t.field("MainMenuLayer", &Tut_Level3::MainMenuLayer).field("tut1", &Tut_Level3::tut1);
}

void Tut_Level3::awake() {
    Store& store = world().get<Store>();
    // With the key present tut1 is left untouched, so it must start out hidden.
    if (store.has(kShownKey)) return;
    UnitContract::show(tut1, true);
    store.setInt(kShownKey, 1);
}

void Tut_Level3::update() {
    if (world().get<Input>().pointer.pressed && !GameManager::isGameOnPause &&
        !GameManager::_onFade)
        CheckTap1();
}

void Tut_Level3::CheckTap1() {
    Tap1 = TutorialParts::tap(world(), Pos, MainMenuLayer);
    if (TutorialParts::hitNamed(Tap1, "HintMenu_button")) UnitContract::show(tut1, false);
}

}  // namespace cw
