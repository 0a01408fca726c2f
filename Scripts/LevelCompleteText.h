#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// The text of the completion button: whether this completion still earns hint points.
class LevelCompleteText : public Component {
public:
    static void declare(TypeBuilder<LevelCompleteText>& t);

    void onEnable() override;
};

}  // namespace cw
