#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class Collider;
class GameObject;

// Takes away a cell lying on its own position when the sequencer asks, and announces it.
class Collector : public Component {
public:
    int BinaryCellLayer = mask({Layer::Cell});
    Ref<Collider> MarkerPoint;
    Ref<GameObject> CollectFX;

    static void declare(TypeBuilder<Collector>& t);

    void awake() override;
    void Collect();
};

}  // namespace cw
