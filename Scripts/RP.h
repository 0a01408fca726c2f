#pragma once
#include "Scripts/MessengerUnit.h"

namespace cw {

// Reverses the polarity of the unit at its marker point (a Pusher, Rotator, Mover or
// Spinner); it has none of its own and moves nothing.
class RP : public MessengerUnit<RP> {
public:
    static constexpr Passing kPassing{"ReversePolarity", "ModSound7", "ReversePolarity"};

    static bool accepts(const GameObject& unit);
};

}  // namespace cw
