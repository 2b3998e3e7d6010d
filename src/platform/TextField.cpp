/*
 * Hit-tests a text by its whole box, not its glyphs.
 */
#include "platform/TextField.h"

namespace rt {

bool TextField::hitTestPoint(double stageX, double stageY) const {
    Point p = globalToLocal({stageX, stageY});
    return localBounds().contains(p.x, p.y);
}

}  // namespace rt
