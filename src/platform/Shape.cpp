/*
 * Answers bounds and hit tests from the drawing; without one, nothing is hit.
 */
#include "platform/Shape.h"

namespace rt {

Rect Shape::localBounds() const { return data ? data->bounds() : Rect{}; }

bool Shape::hitTestPoint(double stageX, double stageY) const {
    if (!data) return false;
    return data->contains(globalToLocal({stageX, stageY}));
}

}  // namespace rt
