#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// Marks a scene object as a unit of the player's program and holds its sequence number, by
// which the sequencer finds and orders the units.
class CounterInt : public Component {
public:
    int counterInt = 0;

    static void declare(TypeBuilder<CounterInt>& t);
};

}  // namespace cw
