#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// The selection screen's four part tabs and the part shown. Each tab shows its part locked,
// open or solved by the completion marks: part 1 is always open, part 2 opens with 20 of the
// levels of part 1 solved, parts 3 and 4 together once level 32 is solved, and a part with all
// its 24 levels solved shows solved whatever else holds. The part shown last is remembered
// under "LastSelectedPart". A fifth tab, "Part_Mine", shows the player's own levels
// (`LevelsPart_Mine`); it is always open and not remembered.
class LevelPartsManager : public Component {
public:
    static constexpr int kParts = 4;
    static constexpr int kLevelsPerPart = 24;
    static constexpr int kPartTwoOpensAt = 20;    // solved levels of part 1
    static constexpr int kKeyLevel = 32;          // opens parts 3 and 4
    static constexpr int kMinePart = kParts + 1;  // LastSelectedPart while "My levels" shows

    Ref<GameObject> Part1_open, Part1_solved;
    Ref<GameObject> Part2_open, Part2_solved, Part2_default;
    Ref<GameObject> Part3_open, Part3_solved, Part3_default;
    Ref<GameObject> Part4_open, Part4_solved, Part4_default;
    Ref<GameObject> PartSelect;
    Ref<GameObject> LevelsPart_1, LevelsPart_2, LevelsPart_3, LevelsPart_4, LevelsPart_Mine;
    int LastSelectedPart = 1;

    static void declare(TypeBuilder<LevelPartsManager>& t);

    void awake() override;
    void onEnable() override;

    void SelectPart1() { selectPart(1); }
    void SelectPart2() { selectPart(2); }
    void SelectPart3() { selectPart(3); }
    void SelectPart4() { selectPart(4); }
    void SelectMine();

private:
    void selectPart(int part);
    // Shows the group of `part` (1 to kMinePart) under its tab, every other group hidden.
    void showPart(int part);
    // The part read from the store; a value other than 1 to 4 selects nothing.
    void selectStoredPart();
    void setTabLooks();
    int solvedIn(int part);
};

}  // namespace cw
