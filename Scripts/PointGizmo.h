#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// Marks a point of a template (a marker point, a Mover's target) for whoever reads the level
// data; the running game draws nothing for it and it does nothing.
class PointGizmo : public Component {
public:
    static void declare(TypeBuilder<PointGizmo>& t);
};

}  // namespace cw
