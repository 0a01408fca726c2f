#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// Buying hints with hint points. A hint is an object tagged "Hint" on the hint board whose
// inactive children show a piece of the solution; buying one spends a point, runs the search
// effect (nine wandering stops and a tenth on the hint, the "HintFX" clip on unscaled time),
// reveals a hint not yet shown, chosen at random, and remembers it under "HintLevel" plus the
// level, so that revealed hints show again on every later visit.
class HintManager : public Component {
public:
    static constexpr int kPasses = 10;  // the last one lands
    static constexpr int kBoardLeft = 15, kBoardRight = 21, kBoardBottom = 3, kBoardTop = 11;

    int CurrentLevel = 0;
    int HintFX_counter = 0;
    int HintPointsCounter = 0;
    Ref<GameObject> HintFX;
    Ref<GameObject> HintPointsText;
    Ref<GameObject> RandomHint;

    static void declare(TypeBuilder<HintManager>& t);

    void awake() override;
    void start() override { LoadHints(); }

    void LoadHints();
    void StartHint();
    void HintFX_Start();
    void HintFX_Finish();

private:
    std::string revealedKey() const { return "HintLevel" + std::to_string(CurrentLevel); }
    void showBalance();
    static void reveal(GameObject& hint);
};

}  // namespace cw
