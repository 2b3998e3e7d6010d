/*
 * Uses the horizontal bar's two pictures turned by 90 degrees, and lets visibleChange switch
 * between them.
 */
#include "gimim/Gim98.h"

Gim98::Gim98(int level) : Gim("Gim98") {
    shurui = KIND_BAR_V;
    const bool red = level >= 7;
    looks_.assign(3, nullptr);
    looks_[1] = addLook(gimPicture(3, red), 126, 4, 0, 0, true, 90);   // open
    looks_[2] = addLook(gimPicture(4, red), 126, 4, 0, 0, false, 90);  // closed
}

void Gim98::visibleChange(int no) { showOnly(no); }
