/*
 * An empty registration, as the component has no fields to set.
 */
#include "Scripts/PointGizmo.h"

namespace cw {

void PointGizmo::declare(TypeBuilder<PointGizmo>&) {}

}  // namespace cw
