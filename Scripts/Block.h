#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// A fixed obstacle: anything on the mask's layers entering it halts the run.
class Block : public Component {
public:
    int collisionsLayer = 2624;  // layers 6, 9 and 11

    static void declare(TypeBuilder<Block>& t);

    void onTriggerEnter(Collider& other) override;
    void Error();
};

}  // namespace cw
