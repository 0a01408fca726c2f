#pragma once
#include <string>

#include "Scripts/SolutionFigures.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

// Counts the cells collected in this run of the level on a five-step indicator; the fourth
// solves the level: the palette goes, the completion button comes, and what the solution cost
// is recorded against the player's best.
class ProgressBar : public Component {
public:
    static constexpr int kCellsToSolve = 4;

    int progress = 0;
    std::string Progress0, Progress1, Progress2, Progress3, Progress4;  // sprites
    TemplatePtr LevelCompleteButton;
    SolutionFigures solution;          // at the fourth cell
    SolutionFigures::Best bestBefore;  // the player's best before this solution

    static void declare(TypeBuilder<ProgressBar>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void Collect();

private:
    void show(const std::string& sprite);
    void recordSolution();
};

}  // namespace cw
