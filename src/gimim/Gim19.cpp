#include "gimim/Gim19.h"

Gim19::Gim19(int /*level*/) : Gim("Gim19") {
    shurui = KIND_DRIPPER;
    ue_div = 1;
    oshidashiFlg = 1;
    looks_.assign(2, nullptr);
    looks_[1] = addLook(gimPicture(19, false), 112, 24);  // the same picture on red boards
}
