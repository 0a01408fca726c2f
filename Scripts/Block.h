#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// A fixed obstacle: anything on the mask's layers entering it halts the run.
class Block : public Component {
public:
    int collisionsLayer = kCellCollisions;

    static void declare(TypeBuilder<Block>& t);

    void onTriggerEnter(Collider& other) override;
    void Error();
};

}  // namespace cw
