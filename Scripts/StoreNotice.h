#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// The selection screen's line about the save file: what was recovered from a damaged one, that
// a backup took its place, or that progress will not be kept. Shown on the first selection
// screen of a session that has something to tell; otherwise its object is switched off.
class StoreNotice : public Component {
public:
    static void declare(TypeBuilder<StoreNotice>&) {}

    void awake() override;
};

}  // namespace cw
