#include "gimim/Gim97.h"

#include <memory>

#include "platform/Bitmap.h"
#include "platform/Runtime.h"

Gim97::Gim97(int level) : Gim("Gim97") {
    shurui = KIND_BAR_H;
    const bool red = level >= 7;
    red_ = red;
    looks_.assign(3, nullptr);
    looks_[1] = addLook(gimPicture(3, red), 126, 4);               // open
    looks_[2] = addLook(gimPicture(4, red), 126, 4, 0, 0, false);  // closed
}

void Gim97::visibleChange(int no) { showOnly(no); }

void Gim97::addFloorLip(double gap) {
    auto pic = rt::Runtime::get().library().picture(red_ ? "L1Floor" : "G1Floor");
    if (!pic || pic->width <= 0 || pic->height <= 0) return;
    // As wide as a tile (120) so the gaps between panels run on down to the bar; from the
    // panels' edge to the bar's top (the bar is 4 thick, centred).
    constexpr double kTile = 120, kBarHalf = 2;
    auto bmp = std::make_shared<rt::Bitmap>(pic);
    bmp->scaleX = kTile / pic->width;
    bmp->scaleY = gap / pic->height;
    bmp->x = -kTile / 2;
    bmp->y = -kBarHalf - gap;
    bmp->mouseEnabled = false;
    addChild(bmp);
}
