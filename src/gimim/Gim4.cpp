/*
 * Mirrors Gim3: the same picture and length, with the two end flags swapped.
 */
#include "gimim/Gim4.h"

Gim4::Gim4(int level) : Gim("Gim4") {
    shurui = KIND_HALF_WALL_B;
    myType = TYPE_HALF_START;
    const bool red = level >= 7;
    setupWallEffects(red, true, false);
    buildWallLooks(gimPicture(6, red), 60, false, true);
}

void Gim4::visibleChange(int no) { showOnly(no); }
