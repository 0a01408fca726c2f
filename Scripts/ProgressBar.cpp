/*
 * Steps the level's progress from collection events. While the component is enabled, each
 * onCollect raise runs Collect, which advances the count and swaps the sprite. The step that
 * reaches kCellsToSolve also ends the level: the palette is hidden first, then the figures are
 * recorded, the button is created and the closing sound raised.
 */
#include "Scripts/ProgressBar.h"

#include <array>

#include "Scripts/EventManager.h"
#include "Scripts/Logic.h"
#include "Scripts/Modules.h"
#include "Scripts/SaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

void ProgressBar::declare(TypeBuilder<ProgressBar>& t) {
    t.field("progress", &ProgressBar::progress)
        .field("Progress0", &ProgressBar::Progress0)
        .field("Progress1", &ProgressBar::Progress1)
        .field("Progress2", &ProgressBar::Progress2)
        .field("Progress3", &ProgressBar::Progress3)
        .field("Progress4", &ProgressBar::Progress4)
        .field("LevelCompleteButton", &ProgressBar::LevelCompleteButton);
}

void ProgressBar::awake() {
    show(Progress0);
}

void ProgressBar::onEnable() {
    EventManager::onCollect.subscribe<&ProgressBar::Collect>(this);
}

void ProgressBar::onDisable() {
    EventManager::onCollect.unsubscribe<&ProgressBar::Collect>(this);
}

void ProgressBar::show(const std::string& sprite) {
    if (auto* renderer = gameObject().getComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

// With no camera or no Logic on it, solution and bestBefore keep their values and nothing is
// stored; Collect still brings up the button.
void ProgressBar::recordSolution() {
    GameObject* camera = world().findWithTag("MainCamera");
    auto* logic = camera ? camera->getComponent<Logic>() : nullptr;
    if (!logic) return;
    solution = logic->figures();
    bestBefore =
        SolutionFigures::record(world().get<Store>(), SaveLoad::currentLevel(world()), solution);
}

void ProgressBar::Collect() {
    EventManager::onPlaySound.raise("Collect");
    const int before = progress++;
    const std::array<const std::string*, kCellsToSolve> steps{&Progress1, &Progress2, &Progress3,
                                                              &Progress4};
    // The old count picks the sprite: the first cell has before = 0 and shows Progress1, the
    // fourth has before = 3, shows Progress4 and goes on to the ending. A fifth has before = 4 and
    // stops here, so the ending is not repeated.
    if (before < 0 || before >= kCellsToSolve) return;
    show(*steps[static_cast<std::size_t>(before)]);
    if (before + 1 < kCellsToSolve) return;
    Modules::hide(world());
    recordSolution();
    if (LevelCompleteButton) world().instantiate(*LevelCompleteButton);
    EventManager::onPlaySound.raise("LevelComplete");
}

}  // namespace cw
