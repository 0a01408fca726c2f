#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Collider;
class GameObject;

// Takes away a cell lying on its own position when the sequencer asks, and announces it.
class Collector : public Component {
public:
    int BinaryCellLayer = 2048;  // layer 11
    Ref<Collider> MarkerPoint;
    Ref<GameObject> CollectFX;

    static void declare(TypeBuilder<Collector>& t);

    void awake() override;
    void Collect();
};

}  // namespace cw
