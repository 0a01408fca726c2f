/*
 * Switches placed objects on and off to show which level parts are locked, open or solved and
 * which part's buttons are visible. Waking and enabling both read the remembered part from the
 * store and pass it through selectPart, the same path the SelectPart messages take; enabling first
 * recounts the completion marks to choose the tabs' looks. Looks and groups are reached through
 * tables of member pointers indexed by part number less one, so the loops count parts from 1 and
 * subtract.
 */
#include "Scripts/LevelPartsManager.h"

#include <array>
#include <string>

#include "Scripts/LevelButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

using Field = Ref<GameObject> LevelPartsManager::*;

struct TabLooks {
    Field open, solved, locked;  // part 1 has no locked look
};

constexpr std::array<TabLooks, LevelPartsManager::kParts> kTabs{{
    {&LevelPartsManager::Part1_open, &LevelPartsManager::Part1_solved, nullptr},
    {&LevelPartsManager::Part2_open, &LevelPartsManager::Part2_solved,
     &LevelPartsManager::Part2_default},
    {&LevelPartsManager::Part3_open, &LevelPartsManager::Part3_solved,
     &LevelPartsManager::Part3_default},
    {&LevelPartsManager::Part4_open, &LevelPartsManager::Part4_solved,
     &LevelPartsManager::Part4_default},
}};

// The order is the part number's: the group of the player's own levels comes last, at index
// kMinePart - 1 = 4.
constexpr std::array<Field, LevelPartsManager::kMinePart> kGroups{
    &LevelPartsManager::LevelsPart_1, &LevelPartsManager::LevelsPart_2,
    &LevelPartsManager::LevelsPart_3, &LevelPartsManager::LevelsPart_4,
    &LevelPartsManager::LevelsPart_Mine};

}  // namespace

void LevelPartsManager::declare(TypeBuilder<LevelPartsManager>& t) {
    t.field("Part1_open", &LevelPartsManager::Part1_open)
        .field("Part1_solved", &LevelPartsManager::Part1_solved)
        .field("Part2_open", &LevelPartsManager::Part2_open)
        .field("Part2_solved", &LevelPartsManager::Part2_solved)
        .field("Part2_default", &LevelPartsManager::Part2_default)
        .field("Part3_open", &LevelPartsManager::Part3_open)
        .field("Part3_solved", &LevelPartsManager::Part3_solved)
        .field("Part3_default", &LevelPartsManager::Part3_default)
        .field("Part4_open", &LevelPartsManager::Part4_open)
        .field("Part4_solved", &LevelPartsManager::Part4_solved)
        .field("Part4_default", &LevelPartsManager::Part4_default)
        .field("PartSelect", &LevelPartsManager::PartSelect)
        .field("LevelsPart_1", &LevelPartsManager::LevelsPart_1)
        .field("LevelsPart_2", &LevelPartsManager::LevelsPart_2)
        .field("LevelsPart_3", &LevelPartsManager::LevelsPart_3)
        .field("LevelsPart_4", &LevelPartsManager::LevelsPart_4)
        .field("LevelsPart_Mine", &LevelPartsManager::LevelsPart_Mine)
        .message("SelectPart1", &LevelPartsManager::SelectPart1)
        .message("SelectPart2", &LevelPartsManager::SelectPart2)
        .message("SelectPart3", &LevelPartsManager::SelectPart3)
        .message("SelectPart4", &LevelPartsManager::SelectPart4)
        .message("SelectMine", &LevelPartsManager::SelectMine);
}

void LevelPartsManager::awake() {
    selectStoredPart();
}

void LevelPartsManager::onEnable() {
    setTabLooks();
    selectStoredPart();
}

// With nothing stored, part 1 is chosen. A stored 0 or 5 changes neither the group shown nor the
// highlight.
void LevelPartsManager::selectStoredPart() {
    const int part = world().get<Store>().getInt("LastSelectedPart", 1);
    if (part >= 1 && part <= kParts) selectPart(part);
}

// Writes the store as well as the screen, so restoring a remembered part writes the same value
// back.
void LevelPartsManager::selectPart(int part) {
    showPart(part);
    world().get<Store>().setInt("LastSelectedPart", part);
}

// Calls showPart directly to leave the store alone: after part 3 and then this tab, the next
// enabling shows part 3 again.
void LevelPartsManager::SelectMine() {
    showPart(kMinePart);
}

void LevelPartsManager::showPart(int part) {
    const std::string tabName = part == kMinePart ? "Part_Mine" : "Part_" + std::to_string(part);
    GameObject* tab = world().findByName(tabName);
    // A missing tab or highlight only leaves the highlight where it is; the groups below are
    // switched all the same.
    if (GameObject* highlight = PartSelect.get(); highlight && tab)
        highlight->transform().setPosition(tab->transform().position());
    LastSelectedPart = part;
    for (int k = 1; k <= kMinePart; ++k)
        if (GameObject* group = (this->*kGroups[static_cast<std::size_t>(k - 1)]).get())
            group->setActive(k == part);
}

int LevelPartsManager::solvedIn(int part) {
    int count = 0;
    // Levels are numbered from 1 across the parts: part 2 runs from (2 - 1) * 24 + 1 = 25 to 2 *
    // 24 = 48.
    for (int n = (part - 1) * kLevelsPerPart + 1; n <= part * kLevelsPerPart; ++n)
        count += LevelButton::solved(world(), n);
    return count;
}

void LevelPartsManager::setTabLooks() {
    const bool keyLevelSolved = LevelButton::solved(world(), kKeyLevel);
    // The key level 32 lies in part 2, so parts 3 and 4 can open while part 2 is still unfinished.
    const bool partOpen[kParts] = {true, solvedIn(1) >= kPartTwoOpensAt, keyLevelSolved,
                                   keyLevelSolved};
    for (int k = 1; k <= kParts; ++k) {
        const TabLooks& tab = kTabs[static_cast<std::size_t>(k - 1)];
        const bool allSolved = solvedIn(k) == kLevelsPerPart;
        // Nothing is touched here, so a locked tab relies on its placed objects already showing
        // the locked look. A fully solved part goes on even if its opening condition fails.
        if (!allSolved && !partOpen[k - 1]) continue;  // the locked look, as placed
        auto show = [this](Field look, bool on) {
            if (!look) return;
            if (GameObject* o = (this->*look).get()) o->setActive(on);
        };
        show(tab.solved, allSolved);
        show(tab.open, !allSolved);
        show(tab.locked, false);
    }
}

}  // namespace cw
