#include "gimim/Gim97.h"

Gim97::Gim97(int level) : Gim("Gim97") {
    shurui = KIND_BAR_H;
    const bool red = level >= 7;
    looks_.assign(3, nullptr);
    looks_[1] = addLook(gimPicture(3, red), 126, 4);               // open
    looks_[2] = addLook(gimPicture(4, red), 126, 4, 0, 0, false);  // closed
}

void Gim97::visibleChange(int no) { showOnly(no); }
