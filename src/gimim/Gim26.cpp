/*
 * Sets up a button with two pictures, red from level 7 on, and lets visibleChange pick one.
 */
#include "gimim/Gim26.h"

Gim26::Gim26(int level) : Gim("Gim26") {
    shurui = KIND_SPIN_BUTTON;
    const bool red = level >= 7;
    looks_.assign(3, nullptr);
    looks_[1] = addLook(gimPicture(25, red), 21, 8);               // up
    looks_[2] = addLook(gimPicture(26, red), 21, 8, 0, 0, false);  // pressed
}

void Gim26::visibleChange(int no) { showOnly(no); }
