/*
 * Measures a picture by its pixel size and tests hits against that whole rectangle, transparent
 * pixels included.
 */
#include "platform/Bitmap.h"

namespace rt {

Rect Bitmap::localBounds() const {
    if (!bitmapData) return {};
    return {0, 0, double(bitmapData->width), double(bitmapData->height)};
}

bool Bitmap::hitTestPoint(double stageX, double stageY) const {
    Point p = globalToLocal({stageX, stageY});
    return localBounds().contains(p.x, p.y);
}

}  // namespace rt
