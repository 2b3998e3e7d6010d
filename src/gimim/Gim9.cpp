/*
 * Sets up a panel marker with a single picture, red from level 7.
 */
#include "gimim/Gim9.h"

Gim9::Gim9(int level) : Gim("Gim9") {
    shurui = KIND_STAIRS;
    isHit = 0;
    myType = TYPE_KAIDAN;
    looks_.assign(2, nullptr);
    looks_[1] = addLook(gimPicture(9, level >= 7), 120, 120);
}

void Gim9::visibleChange(int /*no*/) {}
