#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class TextLabel;

// The text of the completion button: whether this completion still earns hint points, and
// on `Figures` what the solution cost, on `Best` the player's best before it.
class LevelCompleteText : public Component {
public:
    Ref<TextLabel> Figures, Best;

    static void declare(TypeBuilder<LevelCompleteText>& t);

    void onEnable() override;
};

}  // namespace cw
