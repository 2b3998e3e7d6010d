#include "gimim/Gim14.h"

Gim14::Gim14(int /*level*/) : Gim("Gim14") {
    shurui = KIND_SPIKE_STRIP;
    ue_div = 1;
    oshidashiFlg = 1;
    looks_.assign(2, nullptr);
    looks_[1] = addLook(gimPicture(14, false), 112, 24);  // the same picture on red boards
}
