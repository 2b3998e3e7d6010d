/*
 * Builds a full-side wall whose pictures and effects both switch at level 7.
 */
#include "gimim/Gim2.h"

Gim2::Gim2(int level) : Gim("Gim2") {
    shurui = KIND_WALL;
    myType = TYPE_WALL;
    const bool red = level >= 7;
    setupWallEffects(red, true, true);
    buildWallLooks(gimPicture(5, red), 120, true, true);
}

void Gim2::visibleChange(int no) { showOnly(no); }
