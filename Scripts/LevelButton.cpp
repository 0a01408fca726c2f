/*
 * Decides from the stored completion marks how a level's button looks and whether it takes taps.
 * Solved is tested before open, and a button that is neither is left as its template set it up.
 */
#include "Scripts/LevelButton.h"

#include <string>

#include "Scripts/SolutionFigures.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

void show(Ref<GameObject>& look, bool on) {
    if (GameObject* o = look.get()) o->setActive(on);
}

}  // namespace

void LevelButton::declare(TypeBuilder<LevelButton>& t) {
    t.field("LevelOpen", &LevelButton::LevelOpen)
        .field("LevelSolved", &LevelButton::LevelSolved)
        .field("LevelCounter", &LevelButton::LevelCounter)
        .field("BestMark", &LevelButton::BestMark)
        .field("ReferenceCycles", &LevelButton::ReferenceCycles)
        .field("ReferenceUnits", &LevelButton::ReferenceUnits)
        .field("Counter", &LevelButton::Counter)
        .field("LevelsToOpen", &LevelButton::LevelsToOpen)
        .field("MustBeSolvedLevel", &LevelButton::MustBeSolvedLevel)
        .message("InitButton", &LevelButton::InitButton);
}

bool LevelButton::solved(World& world, int level) {
    return world.get<Store>().has("LevelDone" + std::to_string(level));
}

bool LevelButton::opens(int solvedCount) const {
    // A required level overrides the count: with MustBeSolvedLevel 5 and LevelsToOpen 40, solving
    // level 5 alone opens this one.
    if (MustBeSolvedLevel != 0) return solved(world(), MustBeSolvedLevel);
    return solvedCount >= LevelsToOpen;
}

void LevelButton::InitButton() {
    int solvedCount = 0;
    // Each true result adds 1.
    for (int n = 1; n <= kCountedLevels; ++n) solvedCount += solved(world(), n);
    if (solved(world(), Counter)) {
        const SolutionFigures reference{ReferenceCycles, ReferenceUnits, 0};
        // The cycles test comes first, so a level without a reference never shows the mark.
        show(BestMark, ReferenceCycles > 0 && SolutionFigures::beatsReference(world().get<Store>(),
                                                                              Counter, reference));
        show(LevelSolved, true);
        show(LevelCounter, true);
        show(LevelOpen, false);
    } else if (opens(solvedCount)) {
        show(LevelSolved, false);
        show(LevelCounter, true);
        show(LevelOpen, true);
    }
    const GameObject* number = LevelCounter.get();
    // Reads the number's own active flag, set just above for solved and open levels; a locked
    // button's number is still hidden, so its collider is not switched on.
    if (number && number->activeSelf())
        if (auto* collider = gameObject().getComponent<Collider>()) collider->setEnabled(true);
}

}  // namespace cw
