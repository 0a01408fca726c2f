/*
 * Sells and replays hints. On waking, the component reads the level number and the point balance,
 * and only then can the stored hints be shown, because the store key contains the level. A
 * purchase picks its hint at once, but the reveal waits for the animation: the clip's start and
 * finish events alternate, the finish event counting passes and setting the trigger again until
 * the last pass has landed.
 */
#include "Scripts/HintManager.h"

#include <sstream>

#include "Scripts/EventManager.h"
#include "Scripts/MainMenu.h"
#include "Scripts/SaveLoad.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

// Stands for an empty list: reads use it as the default, so a level with no entry yet looks the
// same as one that stores this word.
constexpr const char* kNoneRevealed = "none";

void switchLevelMenu(World& world, bool on) {
    if (MainMenu* menu = MainMenu::find(world)) menu->setEnabled(on);
}

}  // namespace

void HintManager::declare(TypeBuilder<HintManager>& t) {
    t.field("HintFX", &HintManager::HintFX)
        .field("HintPointsText", &HintManager::HintPointsText)
        .message("StartHint", &HintManager::StartHint)
        .event("HintFX_Start", &HintManager::HintFX_Start)
        .event("HintFX_Finish", &HintManager::HintFX_Finish);
}

void HintManager::awake() {
    if (auto* saveLoad = gameObject().getComponent<SaveLoad>())
        CurrentLevel = saveLoad->LevelCounter;
    HintFX_counter = 0;
    HintPointsCounter = world().get<Store>().getInt("HintPoints", 0);
    showBalance();
}

void HintManager::showBalance() {
    GameObject* holder = HintPointsText.get();
    if (auto* text = holder ? holder->getComponent<TextLabel>() : nullptr)
        text->text = "Hint Points: " + std::to_string(HintPointsCounter);
}

// The new tag takes the hint out of every later search for "Hint", so it can be neither drawn nor
// paid for twice.
void HintManager::reveal(GameObject& hint) {
    for (Transform* child : hint.transform().children()) child->gameObject().setActive(true);
    hint.setTag("HintActive");
}

// Only hints are revealed: a stored name that matches another object, or none, is skipped.
void HintManager::LoadHints() {
    const std::string stored = world().get<Store>().getString(revealedKey(), kNoneRevealed);
    if (stored == kNoneRevealed) return;
    // Names are split at whitespace, so a hint's name must not contain any.
    std::istringstream names(stored);
    for (std::string name; names >> name;)
        for (GameObject* hint : world().findAllWithTag("Hint"))
            if (hint->name() == name) {
                reveal(*hint);
                // One stored name reveals one hint. If two hints share a name, its second entry
                // finds the other, since the first has lost its tag.
                break;
            }
}

void HintManager::StartHint() {
    const auto hints = world().findAllWithTag("Hint");
    // Checked before the balance is touched, so no point is spent when every hint is already
    // shown.
    if (hints.empty()) return;
    Store& store = world().get<Store>();
    HintPointsCounter = store.getInt("HintPoints", 0);
    if (HintPointsCounter <= 0) return;
    --HintPointsCounter;
    store.setInt("HintPoints", HintPointsCounter);
    showBalance();
    RandomHint = hints[static_cast<std::size_t>(
        world().random().between(0, static_cast<int>(hints.size()) - 1))];
    // Stays off through all passes; HintFX_Finish turns it on again after the last.
    switchLevelMenu(world(), false);
    if (GameObject* effect = HintFX.get()) effect->setActive(true);
    if (auto* animator = gameObject().getComponent<Animator>()) animator->setTrigger("HintFX");
}

void HintManager::HintFX_Start() {
    GameObject* effect = HintFX.get();
    // The counter runs from 0 to 9 over a purchase: 0 to 8 wander, 9 falls through to the chosen
    // hint.
    if (HintFX_counter < kPasses - 1) {
        const int x = world().random().between(kBoardLeft, kBoardRight);
        const int y = world().random().between(kBoardBottom, kBoardTop);
        if (effect)
            effect->transform().setPosition({static_cast<float>(x), static_cast<float>(y), 0});
        EventManager::onPlaySound.raise("HintSearch");
        return;
    }
    GameObject* hint = RandomHint.get();
    if (!hint) return;  // the level is ending under the effect
    if (effect) effect->transform().setPosition(hint->transform().position());
    EventManager::onPlaySound.raise("HintFX");
    reveal(*hint);
    Store& store = world().get<Store>();
    const std::string before = store.getString(revealedKey(), kNoneRevealed);
    // Appends with a space, the separator LoadHints splits on: "none" becomes "A", then "A B".
    store.setString(revealedKey(),
                    before == kNoneRevealed ? hint->name() : before + " " + hint->name());
}

void HintManager::HintFX_Finish() {
    if (++HintFX_counter < kPasses) {
        if (auto* animator = gameObject().getComponent<Animator>()) animator->setTrigger("HintFX");
        return;
    }
    HintFX_counter = 0;
    switchLevelMenu(world(), true);
}

}  // namespace cw
