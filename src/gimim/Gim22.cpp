#include "gimim/Gim22.h"

Gim22::Gim22(int level, int patan) : Gim("Gim22") {
    shurui = KIND_WARP;
    myType = TYPE_WARP;
    warpNo = 0;
    warpType = patan;
    const bool red = level >= 7;
    if (red) gotoAndStop(2);
    // Pair colours 1..3 are pictures 10..12; an unknown colour takes the first.
    const int pic = (patan >= 1 && patan <= 3) ? 9 + patan : 10;
    looks_.assign(2, nullptr);
    looks_[1] = addLook(gimPicture(pic, red), 40, 52);
    setChildIndex(looks_[1], 0);  // behind the clip's own art
}
