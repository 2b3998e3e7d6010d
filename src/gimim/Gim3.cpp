/*
 * Builds a wall with effects and looks for one end only, red from level 7.
 */
#include "gimim/Gim3.h"

Gim3::Gim3(int level) : Gim("Gim3") {
    shurui = KIND_HALF_WALL_A;
    myType = TYPE_HALF_END;
    const bool red = level >= 7;
    setupWallEffects(red, false, true);
    buildWallLooks(gimPicture(6, red), 60, true, false);
}

void Gim3::visibleChange(int no) { showOnly(no); }
