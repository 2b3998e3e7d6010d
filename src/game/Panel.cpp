#include "game/Panel.h"

#include <cmath>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"

Panel::Panel(int level) : rt::MovieClip(), red_(level >= 7) {
    setClassName("Panel");
    // The tile picture, 120 x 120 centred on the panel's origin.
    auto pic = rt::Runtime::get().library().picture(level >= 7 ? "L1" : "G1");
    if (pic) {
        auto bmp = std::make_shared<rt::Bitmap>(pic);
        bmp->scaleX = pic->width > 0 ? 120.0 / pic->width : 1;
        bmp->scaleY = pic->height > 0 ? 120.0 / pic->height : 1;
        bmp->x = -60;
        bmp->y = -60;
        addChild(bmp);
    }
}

int& Panel::wall(Angle::Side side) {
    switch (side) {
        case Angle::TOP:
            return ue_ok;
        case Angle::RIGHT:
            return migi_ok;
        case Angle::BOTTOM:
            return shita_ok;
        case Angle::LEFT:
            break;
    }
    return hidari_ok;
}

void Panel::okChange() {
    if (kaidan_area == 1) return;
    const int old[] = {ue_ok, migi_ok, shita_ok, hidari_ok};
    for (const Angle::Side s : {Angle::TOP, Angle::RIGHT, Angle::BOTTOM, Angle::LEFT})
        wall(Angle::turned(s, 90)) = old[s];
}

void Panel::check(int type, double rotation) {
    const int r = Angle::norm360(rotation);
    if (kaidan_area == 1 || r % 90 != 0) return;
    addWallShade(type, r - static_cast<int>(std::lround(this->rotation())));
    // A wall piece standing at rotation 0 is the top wall.
    wall(Angle::turned(Angle::TOP, r)) = type;
}

void Panel::addWallShade(int type, int rotation) {
    if (type != WALL_FULL && type != WALL_HALF_END && type != WALL_HALF_START) return;
    auto pic = rt::Runtime::get().library().picture(red_ ? "L1Wall" : "G1Wall");
    if (!pic || pic->width <= 0) return;
    // Drawn along the top side, under the wall's inner edge (a wall covers the tile's outer
    // 4 px: its centre stands 58 px from the panel's), then turned to the wall's side.
    constexpr double kHalf = 60, kWallInner = 56;
    auto side = std::make_shared<rt::Sprite>();
    side->setRotation(rotation);
    auto bmp = std::make_shared<rt::Bitmap>(pic);
    const double length = type == WALL_FULL ? 2 * kHalf : kHalf;
    bmp->scaleX = length / pic->width;
    // A half wall at the clockwise end covers the +x half of its side, at the start the -x.
    bmp->x = type == WALL_HALF_END ? 0 : -kHalf;
    bmp->y = -kWallInner;
    side->addChild(bmp);
    addChild(side);
}

void Panel::kaidan_check(double /*rotation*/) { wall_kaidan_set(0, 0, 0, 0); }

void Panel::wall_kaidan_set(int top, int bottom, int left, int right) {
    ue_ok = top;
    shita_ok = bottom;
    hidari_ok = left;
    migi_ok = right;
}

int Panel::left_right_fusion(int old, int now) {
    if ((old == WALL_HALF_END && now == WALL_HALF_START) ||
        (old == WALL_HALF_START && now == WALL_HALF_END))
        return WALL_FULL;
    return now;
}

void Panel::nobita_block(double rotation, int isLeftFlg, int isRightFlg) {
    const int r = Angle::norm360(rotation);
    if (r % 90 != 0) return;
    // Unturned, a pole on the left walls the left side and the left half of the top (the
    // top's clockwise-start half); one on the right the right side and the top's end half.
    if (isLeftFlg == 1) {
        wall(Angle::turned(Angle::LEFT, r)) = WALL_FULL;
        int& top = wall(Angle::turned(Angle::TOP, r));
        top = left_right_fusion(top, WALL_HALF_START);
    } else if (isRightFlg == 1) {
        wall(Angle::turned(Angle::RIGHT, r)) = WALL_FULL;
        int& top = wall(Angle::turned(Angle::TOP, r));
        top = left_right_fusion(top, WALL_HALF_END);
    }
}
