#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// A cell, the goods the machine moves. Touching an obstacle, a unit or another cell halts the
// run and shows the cell's error marker.
class BinaryCell : public Component {
public:
    int collisionsLayer = kCellCollisions;
    Ref<GameObject> error;

    static void declare(TypeBuilder<BinaryCell>& t);

    void onTriggerEnter(Collider& other) override;
    void Error();
};

}  // namespace cw
