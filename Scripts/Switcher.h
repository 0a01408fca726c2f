#pragma once
#include "Scripts/MessengerUnit.h"

namespace cw {

// Switches the unit at its marker point off, or back on, by sending it "Switch". It leaves
// the generator, the collector and cells alone.
class Switcher : public MessengerUnit<Switcher> {
public:
    static constexpr Passing kPassing{"SendSwitch", "ModSound6", "Switch"};

    static bool accepts(const GameObject& unit) {
        return unit.name() != "Generator" && unit.name() != "Collector" &&
               unit.tag() != "BinaryCell";
    }
};

}  // namespace cw
