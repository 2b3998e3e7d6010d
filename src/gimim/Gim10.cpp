#include "gimim/Gim10.h"

namespace {
constexpr int kSpikeRise = 22;  ///< px the step moves up when its spike comes out
}

Gim10::Gim10() : Gim("Gim10") {
    shurui = KIND_STEP;
    looks_.assign(2, nullptr);
    // The spike picture points right; turned a quarter anticlockwise it points up.
    looks_[1] = addLook(gimPicture(13, false), 18, 20, 0, 0, false, -90);
}

void Gim10::_cnt_kaidan_toge() {
    looks_[1]->visible = true;
    y -= kSpikeRise;
    setRotation(0);
}
