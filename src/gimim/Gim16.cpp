#include "gimim/Gim16.h"

Gim16::Gim16(int level) : Gim("Gim16") {
    shurui = KIND_STICKY;
    isHit = 1;
    looks_.assign(2, nullptr);
    looks_[1] = addLook(gimPicture(16, level >= 7), 40, 8);
    // Behind the clip's own art, whose frame 2 marks the pad as used.
    setChildIndex(looks_[1], 0);
}
