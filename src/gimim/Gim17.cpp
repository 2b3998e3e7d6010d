/*
 * Builds a jump pad and, when _play_loop finds pushOn at 1, returns it to the up look and clears
 * the flag.
 */
#include "gimim/Gim17.h"

namespace {
constexpr int kLookUp = 1;
}

Gim17::Gim17(int level) : Gim("Gim17") {
    shurui = KIND_JUMP;
    isHit = 1;
    oshidashiFlg = 1;
    const rt::BitmapDataPtr pic = gimPicture(17, level >= 7);
    looks_.assign(3, nullptr);
    looks_[1] = addLook(pic, 40, 20);                 // up
    // Both looks end 10 below centre: 20 / 2 and 2.5 + 15 / 2.
    looks_[2] = addLook(pic, 40, 15, 0, 2.5, false);  // pressed: same bottom edge
}

void Gim17::visibleChange(int no) { showOnly(no); }

void Gim17::_play_loop(const rt::DisplayObject& panel) {
    Gim::_play_loop(panel);
    if (pushOn == 1) {
        visibleChange(kLookUp);
        pushOn = 0;
    }
}
