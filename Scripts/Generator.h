#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class Collider;
class GameObject;

// Puts a new cell on its own position whenever that position is free: once when the level
// loads, then each time the sequencer asks, after every unit's action.
class Generator : public Component {
public:
    int BinaryCellLayer = mask({Layer::Cell});
    Ref<Collider> MarkerPoint;
    TemplatePtr BinaryCell;
    Ref<GameObject> GenerateFX;

    static void declare(TypeBuilder<Generator>& t);

    void awake() override;
    void Generate();
};

}  // namespace cw
