/*
 * Draws one board tile and keeps the wall type of its four sides by board direction, so the top
 * field means the side now facing up. Walls are recorded by check, which also paints a matching
 * shade, and nobita_block can later turn parts of the edge into wall. After a quarter turn
 * okChange passes the types round, while the shades, being children, turn with the clip. On a
 * stairs panel check and okChange change nothing.
 */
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

// The old values are saved first because each assignment overwrites a side that is still to be
// read. A left wall ends on top, top goes right, right goes to the bottom and bottom goes left.
// Half types pass unchanged, since they are named by clockwise direction, which a turn keeps. The
// clip's own rotation is not touched here.
void Panel::okChange() {
    if (kaidan_area == 1) return;
    int oldUe = ue_ok, oldShita = shita_ok, oldHidari = hidari_ok, oldMigi = migi_ok;
    ue_ok = oldHidari;
    migi_ok = oldUe;
    shita_ok = oldMigi;
    hidari_ok = oldShita;
}

void Panel::check(int type, double rotation) {
    int r = static_cast<int>(rotation);
    if (r < 0) r += 360;
    if (r == 360) r = 0;
    if (kaidan_area == 1) return;
    // The shade is a child, so the panel's own turn is taken off its angle: a wall at 270 on a
    // panel turned by 90 gets its shade at 180, which shows at 270.
    addWallShade(type, r - static_cast<int>(std::lround(this->rotation())));
    switch (r) {
        case 0:
            ue_ok = type;
            break;
        case 180:
            shita_ok = type;
            break;
        case 270:
            hidari_ok = type;
            break;
        case 90:
            migi_ok = type;
            break;
        default:
            break;
    }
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

// The side at this rotation gains a half wall and its neighbour on the flagged hand becomes full.
// At rotation 0 with the left flag, left becomes WALL_FULL and top gets WALL_HALF_START; had top
// held WALL_HALF_END, the two merge into WALL_FULL. If both flags are 1, the left one wins.
void Panel::nobita_block(double rotation, int isLeftFlg, int isRightFlg) {
    int r = static_cast<int>(rotation);
    if (r < 0) r += 360;
    if (r == 360) r = 0;
    if (isLeftFlg == 1) {
        switch (r) {
            case 0:
                hidari_ok = WALL_FULL;
                ue_ok = left_right_fusion(ue_ok, WALL_HALF_START);
                break;
            case 90:
                ue_ok = WALL_FULL;
                migi_ok = left_right_fusion(migi_ok, WALL_HALF_START);
                break;
            case 180:
                migi_ok = WALL_FULL;
                shita_ok = left_right_fusion(shita_ok, WALL_HALF_START);
                break;
            case 270:
                shita_ok = WALL_FULL;
                hidari_ok = left_right_fusion(hidari_ok, WALL_HALF_START);
                break;
            default:
                break;
        }
    } else if (isRightFlg == 1) {
        switch (r) {
            case 0:
                migi_ok = WALL_FULL;
                ue_ok = left_right_fusion(ue_ok, WALL_HALF_END);
                break;
            case 90:
                shita_ok = WALL_FULL;
                migi_ok = left_right_fusion(migi_ok, WALL_HALF_END);
                break;
            case 180:
                hidari_ok = WALL_FULL;
                shita_ok = left_right_fusion(shita_ok, WALL_HALF_END);
                break;
            case 270:
                ue_ok = WALL_FULL;
                hidari_ok = left_right_fusion(hidari_ok, WALL_HALF_END);
                break;
            default:
                break;
        }
    }
}
