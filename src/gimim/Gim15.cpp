#include "gimim/Gim15.h"

Gim15::Gim15(int /*level*/) : Gim("Gim15") {
    shurui = KIND_SIDE_SPIKE;
    hidari_div = 1;
    oshidashiFlg = 1;
    looks_.assign(2, nullptr);
    looks_[1] = addLook(gimPicture(15, false), 18, 20);  // the same picture on red boards
}
