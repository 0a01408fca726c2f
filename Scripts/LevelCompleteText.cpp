/*
 * Fills the completion panel's texts each time it is enabled. The headline depends on the level's
 * completion mark, which must not be stored until this has run if a first win is to announce its
 * points. The figures come from the ProgressBar object; without it only the headline is set.
 */
#include "Scripts/LevelCompleteText.h"

#include "Scripts/ProgressBar.h"
#include "Scripts/SaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

// "best 12 cycles · 3 units", with "new best" where this solution beat it.
std::string bestText(const SolutionFigures& now, const SolutionFigures::Best& before) {
    if (!before.cycles || !before.units) return "first solution";
    // Strictly fewer on either count is enough: after 12 cycles and 3 units, 14 and 2 is a new
    // best, an equal 12 and 3 is not.
    const bool fewerCycles = now.cycles < *before.cycles, fewerUnits = now.units < *before.units;
    std::string text =
        "best before: " + SolutionFigures::cyclesAndUnits(*before.cycles, *before.units);
    if (fewerCycles || fewerUnits) text += "  \u2014 new best!";
    return text;
}

}  // namespace

void LevelCompleteText::declare(TypeBuilder<LevelCompleteText>& t) {
    t.field("Figures", &LevelCompleteText::Figures).field("Best", &LevelCompleteText::Best);
}

void LevelCompleteText::onEnable() {
    auto* label = gameObject().getComponent<TextLabel>();
    if (!label) return;
    const bool solvedBefore =
        world().get<Store>().has("LevelDone" + std::to_string(SaveLoad::currentLevel(world())));
    label->text = solvedBefore ? "LEVEL COMPLETED" : "LEVEL COMPLETED    +2 Hint Points";
    GameObject* bar = world().findByName("ProgressBar");
    auto* progress = bar ? bar->getComponent<ProgressBar>() : nullptr;
    if (!progress) return;
    if (TextLabel* figures = Figures.get()) figures->text = progress->solution.text();
    if (TextLabel* best = Best.get())
        best->text = bestText(progress->solution, progress->bestBefore);
}

}  // namespace cw
